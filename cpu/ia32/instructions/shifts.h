// Shifts, rotates and double shifts. Only five bits of a count matter, and a count of 0 changes nothing,
// though a memory operand is still written back.
#pragma once

#include "cpu/ia32/operand.h"
#include "cpu/instructions.h"

namespace ia32_core {

template <shift_by By>
[[gnu::always_inline]] inline unsigned fetch_shift_count() {
    return By == shift_by::one ? 1 : (By == shift_by::cl ? guest::cl : code_fetch<uint8_t>()) % 32;
}

// By more than one, bytes get the OF of the last step and wider operands none.
template <shift_op Op, operand T>
[[gnu::always_inline]] inline T rotate(T value, unsigned count) {
    const shifted<T> result = alu_shift<Op>(value, count);
    ia32.of_flag = count == 1 || sizeof(T) == 1 ? last_step_overflow<Op>(result) : 0;
    set_flag(flag_cf, result.carry);
    return result.value;
}

// By more than one, OF stays. AF is set, except by a counted right shift of a word or doubleword.
template <shift_op Op, shift_by By, operand T>
[[gnu::always_inline]] inline T shift(T value, unsigned count) {
    constexpr bool sets_af = moves_left(Op) || By == shift_by::one || sizeof(T) == 1;
    const auto [result, carry] = alu_shift<Op>(value, count);
    if (count == 1) ia32.of_flag = sign_change(value, result);
    flags_byte() = result_flags(result) | bits_if(sets_af, flag_af) | bits_if(carry, flag_cf);
    return result;
}

template <shift_op Op, operand T, shift_by By>
void SHIFT_Ev(modrm m) {
    const rm_operand target = decode_rm(m, By == shift_by::one ? rm_cost{2, 7} : rm_cost{5, 8});
    const unsigned count = fetch_shift_count<By>();
    if (By != shift_by::one) charge(count);
    target.modify<T>([=](T value) {
        if (count == 0) return value;
        return is_rotate(Op) ? rotate<Op>(value, count) : shift<Op, By>(value, count);
    });
}

// SHLD (`shl`) and SHRD (`shr`). A word is left alone by a count above 16.
template <shift_op Op, operand T, shift_by By>
void DOUBLE_SHIFT_EvGv() {
    const rm_operand target = fetch_rm({3, 7});
    const unsigned count = fetch_shift_count<By>();
    const uint32_t source = target.partner<T>();
    target.modify<T>([=](T value) {
        if (count == 0 || count > width_of<T>) return value;
        const unsigned rest = width_of<T> - count;
        const auto [kept, carry] = alu_shift<Op>(value, count);
        const T result = kept | (moves_left(Op) ? source >> rest : source << rest);
        ia32.of_flag = count == 1 ? sign_change(value, result) : 0;
        flags_byte() = result_flags(result) | bits_if(sizeof(T) == 2, flag_af) | bits_if(carry, flag_cf);
        return result;
    });
}

}  // namespace ia32_core
