// Shifts and rotates. The flags that the data sheet leaves undefined depend on the form:
//
//                          D0h, D1h and bytes    counted words
//   AF after a shift       set                   cleared
//   OF when the count > 1  as for the last step  kept by a rotate, cleared by a shift
#pragma once

#include "cpu/i286/modrm.h"

namespace i286_core {

// The 80286 takes five bits of the count. The V30 takes it all, which comes to the same as these few steps.
template <model Model, shift_op Op, operand T>
constexpr unsigned effective_count(uint8_t count) {
    if (Model == model::i286) return count % 32;
    if (!is_rotate(Op)) return std::min<unsigned>(count, width_of<T> + 1);
    const unsigned period = Op == shift_op::rol || Op == shift_op::ror ? 16 : width_of<T> + 1;
    return count == 0 ? 0 : (count - 1) % period + 1;
}

template <shift_op Op, bool CountedWord, operand T>
[[gnu::always_inline]] inline T shift(T value, unsigned count) {
    if (count == 0) return value;
    const shifted<T> result = alu_shift<Op>(value, count);
    if (!CountedWord || count == 1) {
        i286.of_value = last_step_overflow<Op>(result);
    } else if (!is_rotate(Op)) {
        i286.of_value = 0;
    }
    if constexpr (is_rotate(Op)) {
        set_flag(flag_cf, result.carry);
    } else {
        flags_byte() = result_flags(result.value) | bits_if(!CountedWord, flag_af) | result.carry;
    }
    return result.value;
}

// Every step of the count costs a clock, even one that is masked off. A count of 0 still writes the operand.
template <model Model, shift_op Op, operand T, shift_by By>
void i286_shift(modrm m) {
    if constexpr (By == shift_by::one) {
        const rm_operand<T> target(m, {2, 7});
        target.write(shift<Op, false>(target.read(), 1));
    } else {
        const rm_operand<T> target(m, {5, 8});
        const uint8_t count = By == shift_by::cl ? cl : fetch<uint8_t>();
        charge(count);
        target.write(shift<Op, sizeof(T) == 2>(target.read(), effective_count<Model, Op, T>(count)));
    }
}

template <operand T, shift_by By, model Model = model::i286>
inline constexpr handler i286_Grp2 =
    group<i286_shift<Model, shift_op::rol, T, By>, i286_shift<Model, shift_op::ror, T, By>,
          i286_shift<Model, shift_op::rcl, T, By>, i286_shift<Model, shift_op::rcr, T, By>,
          i286_shift<Model, shift_op::shl, T, By>, i286_shift<Model, shift_op::shr, T, By>,
          i286_shift<Model, shift_op::shl, T, By>, i286_shift<Model, shift_op::sar, T, By>>;

}  // namespace i286_core
