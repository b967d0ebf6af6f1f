// The processor as shared code sees it, whichever core is linked.
//
// Both cores' records are declared in both programs, so that `if constexpr (is_pc9821)` may name either.
#pragma once

#include <cstdint>

#include "cpu/i286/i286.h"
#include "cpu/ia32/ia32.h"
#include "support/bits.h"

#ifdef VKZ_PC9821

inline constexpr ia32_state& cpu_state = ia32;
inline constexpr uint32_t& cpu_raw_flags = ia32.eflags;
inline constexpr uint32_t& cpu_overflow = ia32.of_flag;
inline constexpr uint32_t& cpu_address_mask = ia32.address_mask;
inline constexpr uint32_t a20_open_mask = 0xFFFFFFFF;

inline constexpr auto cpu_init_tables = ia32_init_tables;
inline constexpr auto cpu_power_on_reset = ia32_power_on_reset;
inline constexpr auto cpu_reset_keep_clock = ia32_reset_keep_clock;
inline constexpr auto cpu_run_slice = ia32_run_slice;
inline constexpr auto cpu_interrupt_request = ia32_interrupt_request;
inline constexpr auto cpu_state_is_valid = ia32_state_is_valid;
inline constexpr auto cpu_set_real_segment = ia32_set_real_segment;

inline uint32_t cpu_segment_base(segment_index segment) {
    return ia32.seg_cache[segment].base;
}

inline bool cpu_in_protected_mode() {
    return ia32.pe;
}

#else

inline constexpr i286_state& cpu_state = i286;
inline constexpr uint16_t& cpu_raw_flags = i286.flags;
inline constexpr uint32_t& cpu_overflow = i286.of_value;
inline constexpr uint32_t& cpu_address_mask = i286.addr_mask;
inline constexpr uint32_t a20_open_mask = 0x00FFFFFF;

inline constexpr auto cpu_init_tables = i286_init_tables;
inline constexpr auto cpu_power_on_reset = i286_power_on_reset;
inline constexpr auto cpu_reset_keep_clock = i286_reset_keep_clock;
inline constexpr auto cpu_interrupt_request = i286_interrupt_request;
inline constexpr auto cpu_state_is_valid = i286_state_is_valid;
inline constexpr auto cpu_set_real_segment = i286_set_real_segment;

inline void cpu_run_slice() {
    i286.tail.cpu_type& cpu_type_v30 ? v30_run_slice() : i286_run_slice();
}

inline uint32_t cpu_segment_base(segment_index segment) {
    return i286.seg_base[segment];
}

inline bool cpu_in_protected_mode() {
    return i286.msw & msw_pe;
}

#endif

// The 16-bit registers, for services that act on the guest's behalf. Writing a segment register here changes
// only its selector; the BIOS trap loads the bases afterwards, and anyone else uses cpu_set_real_segment.
namespace guest {
inline constexpr uint16_t& ax = cpu_state.reg[reg_ax].word;
inline constexpr uint16_t& cx = cpu_state.reg[reg_cx].word;
inline constexpr uint16_t& dx = cpu_state.reg[reg_dx].word;
inline constexpr uint16_t& bx = cpu_state.reg[reg_bx].word;
inline constexpr uint16_t& sp = cpu_state.reg[reg_sp].word;
inline constexpr uint16_t& bp = cpu_state.reg[reg_bp].word;
inline constexpr uint16_t& si = cpu_state.reg[reg_si].word;
inline constexpr uint16_t& di = cpu_state.reg[reg_di].word;
inline constexpr uint8_t& al = cpu_state.reg[reg_ax].byte[0];
inline constexpr uint8_t& ah = cpu_state.reg[reg_ax].byte[1];
inline constexpr uint8_t& cl = cpu_state.reg[reg_cx].byte[0];
inline constexpr uint8_t& ch = cpu_state.reg[reg_cx].byte[1];
inline constexpr uint8_t& dl = cpu_state.reg[reg_dx].byte[0];
inline constexpr uint8_t& dh = cpu_state.reg[reg_dx].byte[1];
inline constexpr uint8_t& bl = cpu_state.reg[reg_bx].byte[0];
inline constexpr uint8_t& bh = cpu_state.reg[reg_bx].byte[1];
inline constexpr uint16_t& es = cpu_state.sreg[seg_es];
inline constexpr uint16_t& cs = cpu_state.sreg[seg_cs];
inline constexpr uint16_t& ss = cpu_state.sreg[seg_ss];
inline constexpr uint16_t& ds = cpu_state.sreg[seg_ds];
inline constexpr uint16_t& ip = cpu_state.ip;
}  // namespace guest

inline constexpr uint8_t& cpu_type = cpu_state.tail.cpu_type;
inline constexpr uint8_t& rom_bank = cpu_state.tail.rom_bank;
inline constexpr uint16_t& ram_write_mask = cpu_state.tail.ram_write_mask;
inline constexpr int32_t& cpu_clocks_left = cpu_state.tail.cpu_clocks_left;
inline constexpr int32_t& cpu_slice_clocks = cpu_state.tail.cpu_slice_clocks;
inline constexpr uint32_t& cpu_clocks_done = cpu_state.tail.cpu_clocks_done;

// The present time in processor clocks. It wraps, so only differences mean anything.
inline uint32_t cpu_clock_now() {
    return cpu_clocks_done + cpu_slice_clocks - cpu_clocks_left;
}

// Lets the rest of the slice pass as if the processor had halted.
inline void cpu_idle_out_slice() {
    cpu_clocks_left = -1;
}

// The flags with OF folded in.
inline uint32_t cpu_flags() {
    return (cpu_raw_flags & ~flag_of) | bits_if(cpu_overflow, flag_of);
}

inline bool cpu_interrupts_enabled() {
    return cpu_raw_flags & flag_if;
}

inline void cpu_set_flags(uint32_t mask, bool on) {
    set_bits(cpu_raw_flags, mask & ~flag_of, on);
    if (mask & flag_of) cpu_overflow = on;
    if (mask & (flag_tf | flag_if))
        cpu_state.trap_pending = (cpu_raw_flags & flag_tf) && cpu_interrupts_enabled();
}

inline bool cpu_a20_is_open() {
    return cpu_address_mask != a20_closed_mask;
}

inline void cpu_set_a20(bool open) {
    cpu_address_mask = open ? a20_open_mask : a20_closed_mask;
}
