// What the BIOS services share. A service takes its arguments from the guest's registers and leaves its
// results there; the instruction after its trap then returns to the caller.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"
#include "machine/bios/work_area.h"
#include "machine/core/ioport.h"
#include "machine/core/linear.h"

// The bootstrap block's segment, and the tables in it.
namespace bios_rom {
inline constexpr uint16_t segment = 0xFD80;
inline constexpr uint16_t vectors = 0x0040;
inline constexpr uint16_t disk_trap = 0x00A8;
inline constexpr uint16_t floppy_wait_trap = 0x00B4;
inline constexpr uint16_t key_tables = 0x0E00;

// Each is four pointers, one for each drive, to a table of floppy formats.
inline constexpr uint16_t floppy_parameters_1m = 0x1AAF;
inline constexpr uint16_t floppy_parameters_640k = 0x1AD7;
inline constexpr uint16_t floppy_parameters_144 = 0x2361;

// The graphics library has a segment of its own.
inline constexpr uint16_t lio_segment = 0xF990;
inline constexpr uint16_t lio_bar_glyph = 0x00A0;
inline constexpr uint16_t lio_tilde_glyph = 0x00B0;
inline constexpr uint16_t lio_graphic_glyphs = 0x00C0;  // codes 80h-9Fh, then E0h-FFh
}  // namespace bios_rom

// The ports that more than one service uses.
namespace port {
inline constexpr uint16_t pic_master = 0x00;
inline constexpr uint16_t pic_master_mask = 0x02;
inline constexpr uint16_t pic_slave = 0x08;
inline constexpr uint16_t pic_slave_mask = 0x0A;
inline constexpr uint16_t system_c_bit = 0x37;
inline constexpr uint16_t system_timer = 0x71;
inline constexpr uint16_t timer_control = 0x77;
}  // namespace port

inline constexpr uint8_t pic_end_of_interrupt = 0x20;

// Changes CF in the flags that the caller's INT pushed.
inline void return_carry(bool carry) {
    guest_byte{uint16_t(guest::sp + 4), guest::ss}.set(flag_cf, carry);
}

// The trap will run again.
inline void repeat_trap() {
    --guest::ip;
}

// The same, but only after the next event: nothing else can end the wait.
inline void wait_in_trap() {
    repeat_trap();
    cpu_idle_out_slice();
}

inline void mask_master_irq(unsigned line, bool masked) {
    uint8_t mask = ioport_in8(port::pic_master_mask);
    set_bits(mask, bit(line), masked);
    ioport_out8(port::pic_master_mask, mask);
}

inline void set_system_port_bit(unsigned index, bool on) {
    ioport_out8(port::system_c_bit, index << 1 | on);
}
