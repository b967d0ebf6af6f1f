// What every instruction of the 80286 core is made of: its bytes, the flags, segments and the stack.
//
// A handler fetches its own operand bytes, charges a fixed cost and runs to completion. A fault is an
// interrupt raised from inside the handler, which then simply returns. Offsets wrap at 64 KB, but a word at
// offset FFFFh goes on into the next byte of linear memory: no limit is ever checked.
#pragma once

#include "cpu/instructions.h"
#include "machine/core/memory.h"

namespace i286_core {

using namespace x86;
using guest::ah, guest::al, guest::ax, guest::bp, guest::bx, guest::cl, guest::cx, guest::di, guest::dx,
    guest::ip, guest::si, guest::sp;

// The V30 is the same core with some two dozen opcodes replaced.
enum class model { i286, v30 };

// ---- The instruction's bytes

[[gnu::always_inline]] inline uint32_t linear_ip() {
    return i286.seg_base[seg_cs] + ip;
}

template <operand T>
[[gnu::always_inline]] inline T fetch() {
    const T value = phys_read<T>(linear_ip());
    ip += sizeof(T);
    return value;
}

// An immediate or a displacement, of which a byte is sign-extended.
template <operand T>
[[gnu::always_inline]] inline uint16_t fetch_extended() {
    return as_signed(fetch<T>());
}

// ---- Flags

// Bits 11-15 of a flag word are not kept in `flags`.
inline void load_flags(uint16_t word) {
    i286.of_value = word & flag_of;
    i286.flags = word & (flag_of - 1);
    i286.trap_pending = (word & flag_tf) && (word & flag_if);
}

// ---- Segments

inline void set_segment_base(segment_index segment, uint32_t base) {
    i286.seg_base[segment] = base;
    if (segment == seg_ss) i286.stack_base = base;
    if (segment == seg_ds) i286.data_base = base;
}

// A descriptor and the operand of LGDT begin alike: the limit, then three bytes of base.
inline i286_table read_table(uint32_t address) {
    return {phys_read16(address), phys_read16(address + 2), phys_read8(address + 4)};
}

// Protected mode is no more than this: a segment's base comes from its descriptor, and nothing is checked.
i286_table read_descriptor(uint16_t selector);
uint32_t i286_descriptor_base(uint16_t selector);

inline void load_segment(segment_index segment, uint16_t selector) {
    i286.sreg[segment] = selector;
    set_segment_base(segment, cpu_in_protected_mode() ? i286_descriptor_base(selector) : selector * 16);
}

// ---- The stack, which no prefix redirects

[[gnu::always_inline]] inline void push(uint16_t value) {
    sp -= 2;
    phys_write16(i286.seg_base[seg_ss] + sp, value);
}

[[gnu::always_inline]] inline uint16_t pop() {
    const uint16_t value = phys_read16(i286.seg_base[seg_ss] + sp);
    sp += 2;
    return value;
}

// ---- Interrupts

// Always through the real-mode table at address 0, whatever PE and IDTR say. Costs 20 clocks.
void i286_raise_interrupt(uint8_t vector, uint16_t return_ip);

// Interrupt 6, returning to so many bytes before IP.
inline void refuse_instruction(uint16_t bytes_back) {
    i286_raise_interrupt(exc_undefined, ip - bytes_back);
}

// ---- The slice. Interrupts are taken only between slices, so an instruction holds one off by making the
// slice go on, and lets one in by ending it.

void run_one_more_instruction_only();
void run_one_more_instruction_at_least();

// SS has been loaded: neither an interrupt nor the single-step trap may come before SP is loaded too.
void guard_stack_switch();

}  // namespace i286_core
