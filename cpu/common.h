// What the two processor cores have in common.
#pragma once

#include <cstdint>

// Bits of FLAGS.
inline constexpr uint32_t flag_cf = 0x0001;
inline constexpr uint32_t flag_always_set = 0x0002;
inline constexpr uint32_t flag_pf = 0x0004;
inline constexpr uint32_t flag_af = 0x0010;
inline constexpr uint32_t flag_zf = 0x0040;
inline constexpr uint32_t flag_sf = 0x0080;
inline constexpr uint32_t flag_tf = 0x0100;
inline constexpr uint32_t flag_if = 0x0200;
inline constexpr uint32_t flag_df = 0x0400;
inline constexpr uint32_t flag_of = 0x0800;

// Registers in the order in which instructions number them.
enum register_index : uint8_t { reg_ax, reg_cx, reg_dx, reg_bx, reg_sp, reg_bp, reg_si, reg_di };
enum segment_index : uint8_t { seg_es, seg_cs, seg_ss, seg_ds, seg_fs, seg_gs };

inline constexpr uint16_t reset_cs = 0xF000;
inline constexpr uint16_t reset_ip = 0xFFF0;
inline constexpr uint32_t a20_closed_mask = 0x000FFFFF;

// A NOP executed here calls the built-in BIOS.
inline constexpr uint32_t bios_trap_first = 0xF8000;
inline constexpr uint32_t bios_trap_last = 0xFFFFF;

inline constexpr uint8_t cpu_type_v30 = 0x01;

// The last 16 bytes of either core's state record. They belong to the machine and outlive a processor reset.
struct cpu_tail {
    uint8_t cpu_type;
    uint8_t rom_bank;          // nonzero: the second ROM bank is switched in
    uint16_t ram_write_mask;   // a bit for each 4 KB of D0000h-DFFFFh that accepts writes
    int32_t cpu_clocks_left;   // of the running slice; an overrun makes it negative
    int32_t cpu_slice_clocks;  // the length of that slice
    uint32_t cpu_clocks_done;  // all earlier slices; wraps
};
static_assert(sizeof(cpu_tail) == 16);
