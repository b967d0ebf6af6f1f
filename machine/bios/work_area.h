// The BIOS work area, 0:0400h-05FFh: all the state that the built-in BIOS has. Programs read and write it
// freely, so nothing found here can be trusted.
#pragma once

#include <cstdint>

#include "machine/core/linear.h"
#include "machine/core/memory.h"

// A byte or word of guest memory, used like a variable.
template <typename T>
requires std::same_as<T, uint8_t> || std::same_as<T, uint16_t>
struct guest_variable {
    uint16_t offset;
    uint16_t segment = 0;

    operator T() const {
        return sizeof(T) == 1 ? segoff_read8(segment, offset) : segoff_read16(segment, offset);
    }

    void operator=(T value) const {
        sizeof(T) == 1 ? segoff_write8(segment, offset, value) : segoff_write16(segment, offset, value);
    }
    void operator=(const guest_variable&) = delete;  // would copy the address rather than the value

    // The variable `index` places further on, where this is the first of several.
    guest_variable operator[](unsigned index) const {
        return {uint16_t(offset + index * sizeof(T)), segment};
    }

    bool has(uint32_t mask) const { return *this & mask; }
    void set(uint32_t mask, bool on = true) const { copy(mask, bits_if(on, mask)); }
    void clear(uint32_t mask) const { copy(mask, 0); }
    void copy(uint32_t mask, uint32_t value) const { *this = T((*this & ~mask) | (value & mask)); }
};
using guest_byte = guest_variable<uint8_t>;
using guest_word = guest_variable<uint16_t>;

struct guest_far_pointer {
    guest_word offset;
    guest_word segment;

    constexpr explicit guest_far_pointer(uint16_t address)
        : offset{address}, segment{uint16_t(address + 2)} {}

    void point_at(uint16_t to_segment, uint16_t to_offset) const {
        segment = to_segment;
        offset = to_offset;
    }
};

constexpr guest_far_pointer interrupt_vector(unsigned number) {
    return guest_far_pointer(number * 4);
}

// Each variable is followed by its bits.
namespace work_area {

// ---- The system

inline constexpr guest_byte extended_128k{0x401};     // extended memory below 15 MB, in units of 128 KB
inline constexpr guest_byte extended_high_mb{0x594};  // and above 16 MB

inline constexpr guest_byte processor{0x480};
inline constexpr uint8_t processor_286 = 0x01;
inline constexpr uint8_t processor_386 = 0x03;
inline constexpr uint8_t floppy_motor_stops = 0x10;
inline constexpr uint8_t has_ide = 0x80;

inline constexpr guest_byte start_flags{0x500};
inline constexpr uint8_t started = 0x01;
inline constexpr uint8_t floppy_1m_interface = 0x02;

inline constexpr guest_byte system{0x501};
inline constexpr uint8_t main_memory_blocks = 0x07;  // of 128 KB, less one
inline constexpr uint8_t system_not_first_model = 0x20;
inline constexpr uint8_t system_v30 = 0x40;
inline constexpr uint8_t system_8mhz_family = 0x80;

inline constexpr uint16_t bank_switcher = 0x4F8;  // six bytes of code
inline constexpr guest_word timer_ticks{0x58A};

// ---- Keyboard

inline constexpr uint16_t key_buffer = 0x502;
inline constexpr uint16_t key_buffer_end = 0x522;
inline constexpr guest_word key_table{0x522};
inline constexpr guest_word key_head{0x524};
inline constexpr guest_word key_tail{0x526};
inline constexpr guest_byte key_count{0x528};
inline constexpr guest_byte keys_down{0x52A};  // 16: a bit for each scan code
inline constexpr guest_byte shift_state{0x53A};
inline constexpr guest_far_pointer key_tables{0x5C6};

// ---- Text screen

inline constexpr guest_byte row_last_line{0x53B};

inline constexpr guest_byte crt_mode{0x53C};
inline constexpr uint8_t crt_20_rows = 0x01;
inline constexpr uint8_t crt_40_columns = 0x02;
inline constexpr uint8_t crt_simple_graphics = 0x04;  // what attribute bit 4 means
inline constexpr uint8_t crt_kanji_dot_access = 0x08;
inline constexpr uint8_t crt_30_rows = 0x10;
inline constexpr uint8_t crt_cursor_changed = 0x40;
inline constexpr uint8_t crt_high_resolution = 0x80;

inline constexpr guest_byte cursor_steady{0x541};
inline constexpr guest_byte area_count{0x541};
inline constexpr guest_far_pointer area_table{0x542};
inline constexpr guest_byte first_area{0x54F};
inline constexpr guest_word area_start{0x552};
inline constexpr guest_word area_length{0x554};

// ---- Graphics screen

inline constexpr guest_byte graphics_board{0x54C};
inline constexpr uint8_t extended_graphics = 0x01;
inline constexpr uint8_t has_charger = 0x02;
inline constexpr uint8_t has_16_colours = 0x04;
inline constexpr uint8_t has_colour_display = 0x08;
inline constexpr uint8_t has_400_lines = 0x40;
inline constexpr uint8_t graphics_on = 0x80;

inline constexpr guest_byte graphics_state{0x54D};
inline constexpr uint8_t last_write_mode = 0x03;
inline constexpr uint8_t gdc_at_5mhz = 0x04;  // and so at pitch 80
inline constexpr uint8_t gdc_mode_changed = 0x08;
inline constexpr uint8_t gdc_flashless = 0x10;
inline constexpr uint8_t gdc_may_run_at_5mhz = 0x20;
inline constexpr uint8_t has_egc = 0x40;
inline constexpr uint8_t in_256_colours = 0x80;

inline constexpr uint16_t last_pattern = 0x54E;  // of a line, 2 bytes, or a character, 8

inline constexpr guest_byte display_extension{0x597};
inline constexpr uint8_t graphics_area = 0x03;
inline constexpr uint8_t has_31khz = 0x04;
inline constexpr uint8_t has_display_modes = 0x80;

inline constexpr guest_byte graphics_extension{0x45C};
inline constexpr uint8_t has_256_colours = 0x40;

// ---- Disks

inline constexpr guest_byte boot_device{0x584};
inline constexpr guest_byte disk_roms{0x4B0};  // 16, by device type: the high byte of a ROM's segment

inline constexpr guest_word disk_equipment{0x55C};
inline constexpr uint16_t drives_1m = 0x000F;
inline constexpr uint16_t hard_disks = 0x0F00;
inline constexpr uint16_t drives_640k = 0xF000;

inline constexpr guest_byte drives_144{0x5AE};
inline constexpr guest_byte scsi_equipment{0x482};
inline constexpr uint16_t scsi_parameters = 0x460;  // 4 bytes a unit

// For each drive, bit 0-3: it is two-sided; bit 4-7: it has 80 cylinders.
inline constexpr guest_byte drive_modes_1m{0x493};
inline constexpr guest_byte drive_modes_640k{0x5CA};
inline constexpr guest_far_pointer floppy_parameters_1m{0x5F8};
inline constexpr guest_far_pointer floppy_parameters_640k{0x5CC};

inline constexpr guest_byte floppy_interrupts_1m{0x55E};    // bit 0-3
inline constexpr guest_byte floppy_interrupts_640k{0x55F};  // bit 4-7
inline constexpr guest_byte floppy_results_1m{0x564};       // 8 a drive
inline constexpr guest_byte floppy_results_640k{0x5D0};     // 7
inline constexpr guest_byte floppy_seeks_640k{0x5D8};       // 2 a drive
inline constexpr guest_byte motor_countdown_1m{0x485};
inline constexpr guest_byte motors_stopped_1m{0x5A4};
inline constexpr guest_byte motor_countdown_640k{0x5D7};

// ---- RS-232C

inline constexpr guest_far_pointer serial_block{0x556};

inline constexpr guest_byte serial_shift{0x55B};
inline constexpr uint8_t shifted_out = 0x10;
inline constexpr uint8_t shift_codes_on = 0x80;

inline constexpr guest_byte serial_options{0x45D};
inline constexpr uint8_t filters_delete = 0x01;

}  // namespace work_area
