// String instructions. The source is DS:SI, or another segment by prefix; the destination is always ES:DI.
//
// All their progress is in the registers, which change only after an element's accesses. So a repeated one
// can stop at a fault or at the end of the slice, and go on by starting again.
#pragma once

#include "cpu/ia32/instructions/ports.h"
#include "cpu/ia32/operand.h"

namespace ia32_core {

inline constexpr uint8_t repeat_while_not_equal = 0xF2;
inline constexpr uint8_t repeat_while_equal = 0xF3;

enum class string_op { movs, cmps, scas, lods, stos, ins, outs };

struct string_traits {
    int clocks;
    bool has_source;
    bool has_destination;
    bool compares;
};

constexpr string_traits traits_of(string_op op) {
    switch (op) {
    case string_op::movs: return {5, true, true, false};
    case string_op::cmps: return {8, true, true, true};
    case string_op::scas: return {7, false, true, true};
    case string_op::lods: return {5, true, false, false};
    case string_op::stos: return {3, false, true, false};
    case string_op::ins: return {12, false, true, false};
    default: return {14, true, false, false};
    }
}

template <string_op Op, operand T, operand Offset>
[[gnu::always_inline]] inline void string_element(int step) {
    constexpr string_traits traits = traits_of(Op);
    Offset& source = reg<Offset>(reg_si);
    Offset& destination = reg<Offset>(reg_di);
    charge(traits.clocks);

    T value = accumulator<T>();
    if constexpr (traits.has_source) value = vmem_read<T>(select_segment(seg_ds), source);
    if constexpr (Op == string_op::ins) value = io_in_guarded<T>(guest::dx);

    if constexpr (traits.compares) {
        alu<alu_op::cmp>(value, vmem_read<T>(seg_es, destination));
    } else if constexpr (traits.has_destination) {
        vmem_write<T>(seg_es, destination, value);
    } else if constexpr (Op == string_op::lods) {
        accumulator<T>() = value;
    } else {
        io_out_guarded(guest::dx, value);
    }

    if (traits.has_source) source += step;
    if (traits.has_destination) destination += step;
}

template <string_op Op, operand T, operand Offset>
void repeat_string(int step) {
    Offset& count = reg<Offset>(reg_cx);
    charge(5);
    if (count == 0) return;
    do {
        string_element<Op, T, Offset>(step);
        if (--count == 0) return;
        const bool equal = flags_byte() & flag_zf;
        if (traits_of(Op).compares && equal != (ia32.prefix.rep == repeat_while_equal)) return;
    } while (cpu_clocks_left > 0);
    ia32.eip = ia32.prev_eip;
}

template <string_op Op, operand T>
void STRING() {
    with_address_type([]<operand Offset>(Offset) {
        const int step = ia32.eflags & flag_df ? -int{sizeof(T)} : int{sizeof(T)};
        ia32.prefix.rep ? repeat_string<Op, T, Offset>(step) : string_element<Op, T, Offset>(step);
    });
}

}  // namespace ia32_core
