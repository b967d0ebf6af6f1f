// String instructions.
//
// All their progress is in the registers, which change only after an element's accesses. So a repeated one
// can stop at a fault or at the end of the slice, and go on by starting again.
#pragma once

#include "cpu/ia32/instructions/ports.h"
#include "cpu/ia32/operand.h"

namespace ia32_core {

inline constexpr uint8_t repeat_while_not_equal = 0xF2;
inline constexpr uint8_t repeat_while_equal = 0xF3;

constexpr int element_clocks(string_op op) {
    switch (op) {
    case string_op::cmps: return 8;
    case string_op::scas: return 7;
    case string_op::stos: return 3;
    case string_op::ins: return 12;
    case string_op::outs: return 14;
    default: return 5;
    }
}

// Indexes and accumulator change only after the memory or port access, so an element that faults
// can run again whole. A segment override reaches the source alone; the destination is always in
// ES.
template <string_op Op, operand T, operand Offset>
[[gnu::always_inline]] inline void string_element(int step) {
    Offset& source = reg<Offset>(reg_si);
    Offset& destination = reg<Offset>(reg_di);
    charge(element_clocks(Op));

    T value = accumulator<T>();
    if constexpr (has_source(Op)) value = vmem_read<T>(select_segment(seg_ds), source);
    if constexpr (Op == string_op::ins) value = io_in_guarded<T>(guest::dx);

    if constexpr (compares(Op)) {
        alu<alu_op::cmp>(value, vmem_read<T>(seg_es, destination));
    } else if constexpr (has_destination(Op)) {
        vmem_write<T>(seg_es, destination, value);
    } else if constexpr (Op == string_op::lods) {
        accumulator<T>() = value;
    } else {
        io_out_guarded(guest::dx, value);
    }

    // With 16-bit addressing the index wraps within 64 KB: SI 0xFFFF plus 1 becomes 0, and the
    // upper half of ESI is left alone.
    if (has_source(Op)) source += step;
    if (has_destination(Op)) destination += step;
}

template <string_op Op, operand T, operand Offset>
void repeat_string(int step) {
    Offset& count = reg<Offset>(reg_cx);
    charge(5);
    if (count == 0) return;
    do {
        string_element<Op, T, Offset>(step);
        // The count drops only after the element is complete, so a fault leaves CX still counting
        // the element that failed.
        if (--count == 0) return;
        const bool equal = flags_byte() & flag_zf;
        // Only CMPS and SCAS look at ZF: under 0xF3 they stop at the first difference, under 0xF2
        // at the first match.
        if (compares(Op) && equal != (ia32.prefix.rep == repeat_while_equal)) return;
    } while (cpu_clocks_left > 0);
    // Reached when the slice is used up with elements left: the instruction is fetched again and
    // goes on with the remaining count.
    ia32.eip = ia32.prev_eip;
}

template <string_op Op, operand T>
void STRING() {
    with_address_type([]<operand Offset>(Offset) {
        const int step = string_step<T>();
        ia32.prefix.rep ? repeat_string<Op, T, Offset>(step) : string_element<Op, T, Offset>(step);
    });
}

}  // namespace ia32_core
