// uPD765A floppy disk controller, and the two interfaces that share it.
//
//   1 MB  640 KB
//   90h   C8h    read   main status
//   92h   CAh    data: a command and its parameters, then the transfer, then the result
//   94h   CCh    write  ---x----  DMA; a change abandons the command       read  the board's switches
//
//   BEh   -------x  1: the 1 MB interface answers, on DMA 2 and IRQ 11; 0: 640 KB, on DMA 3 and IRQ 10
//         ------x-  1: the drives run as 2HD; 0: as 2DD
//   4BEh  -xx-----  drive      ---x----  write the mode      -------x  1.44 MB mode
//
// Sectors pass whole through `buffer`. The disk BIOS fills the same record and calls the drives itself.
#pragma once

#include <array>
#include <cstdint>

#include "machine/core/dmac.h"
#include "support/bits.h"

inline constexpr unsigned floppy_drive_count = 4;

// Bits of the main status register.
inline constexpr uint8_t fdc_busy = 0x10;
inline constexpr uint8_t fdc_executing = 0x20;
inline constexpr uint8_t fdc_to_host = 0x40;
inline constexpr uint8_t fdc_request = 0x80;  // the data register is ready; alone, the controller is idle

// Bits of a status word, which is ST0 | ST1 << 8 | ST2 << 16. Its low three bits are the head and the drive.
namespace fdc_result {
inline constexpr uint32_t drive_not_ready = 0x08;
inline constexpr uint32_t seek_end = 0x20;
inline constexpr uint32_t abnormal = 0x40;
inline constexpr uint32_t invalid_command = 0x80;
inline constexpr uint32_t ready_changed = 0xC0;

inline constexpr uint32_t not_ready = abnormal | drive_not_ready;
inline constexpr uint32_t no_address_mark = abnormal | 0x0100;
inline constexpr uint32_t not_writable = abnormal | 0x0200;
inline constexpr uint32_t no_data = abnormal | 0x0400;
inline constexpr uint32_t end_of_cylinder = abnormal | 0x8000;
}  // namespace fdc_result

// Values of `mf`.
inline constexpr uint8_t fdc_fm = 0x00;
inline constexpr uint8_t fdc_mfm = 0x40;
inline constexpr uint8_t fdc_any_density = 0xFF;  // only the BIOS asks for this

// Bits of `port_be`.
inline constexpr uint8_t fdc_ports_1m = 0x01;
inline constexpr uint8_t fdc_drives_2hd = 0x02;

enum class floppy_mode : uint8_t { none = 0, dd_640k = 1, hd_1m = 2 };

enum class fdc_phase : uint32_t {
    idle = 0,
    parameters = 1,
    from_host = 3,
    result = 4,
    to_host = 5,
    sector_taken = 6,
};

// The ID field in front of a sector: cylinder, head, record and size code.
struct sector_id {
    uint8_t c, h, r, n;
    bool operator==(const sector_id&) const = default;
};

constexpr uint32_t floppy_sector_size(uint8_t n) {
    return n < 8 ? 128u << n : 32 * kilobyte;
}

struct fdc_state {
    uint8_t equipment;     // a bit for each drive that is fitted
    uint8_t has_144_port;  // port 4BEh exists
    floppy_mode mode;
    uint8_t reserved0;
    uint8_t drive;
    uint8_t head;
    uint8_t mt, mf, sk;  // from the command byte: multi-track, density, skip
    uint8_t eot, gpl, dtl;
    sector_id id;
    uint8_t srt, hut, hlt, nd;  // from SPECIFY
    uint8_t reserved1;
    uint8_t target_cylinder;
    uint8_t format_sectors;
    uint8_t format_fill;
    uint8_t main_status;
    uint8_t interrupt_pending;
    uint8_t data_latch;
    uint8_t terminal_count;
    uint8_t read_id_index;  // the sector that passes under the head next
    uint8_t control;
    uint8_t port_be;
    uint8_t port_4be;
    std::array<uint32_t, floppy_drive_count> status_word;  // 0: nothing to report
    std::array<uint8_t, floppy_drive_count> cylinder;
    std::array<uint8_t, floppy_drive_count> mode_144;
    fdc_phase phase;
    uint32_t parameter_index;
    uint32_t parameters_left;
    uint32_t reserved2[2];
    uint32_t position;
    uint32_t bytes_left;
    uint8_t command;
    std::array<uint8_t, 31> parameters;
    std::array<uint8_t, 32 * kilobyte> buffer;  // a sector, or the result bytes

    uint8_t head_and_drive() const { return static_cast<uint8_t>(head << 2 | drive); }
    bool is_fitted(unsigned number) const {
        return number < floppy_drive_count && bit_is_set(equipment, number);
    }

    bool uses_1m_ports() const { return port_be & fdc_ports_1m; }

    // Takes a value for port BEh.
    void set_interface(uint8_t value) {
        port_be = value;
        mode = value & fdc_drives_2hd ? floppy_mode::hd_1m : floppy_mode::dd_640k;
    }

    void become_idle() {
        phase = fdc_phase::idle;
        main_status = fdc_request;
    }

    // Sets the current drive's status word to fdc_result bits, with the head and the drive.
    void set_status_word(uint32_t result) { status_word[drive] = result | head_and_drive(); }
};
static_assert(sizeof(fdc_state) == 32884);  // saved byte for byte
extern fdc_state fdc;

// End the command with seven result bytes and an interrupt: as a success, or with the drive's status word.
void fdc_end_normal();
void fdc_end_with_status();

// The interrupt alone, 512 clocks from now.
void fdc_schedule_interrupt();

extern const dma_procs fdc_dma_procs;

// The registers behind the ports.
void fdc_write_data(uint8_t value);
uint8_t fdc_read_data();
void fdc_write_control(uint8_t value);

void fdc_reset();
void fdc_bind();
void fdc_interrupt_event();
[[nodiscard]] bool fdc_state_is_valid();
