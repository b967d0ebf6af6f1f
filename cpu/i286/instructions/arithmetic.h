// Addition, subtraction, logic, multiplication and division.
#pragma once

#include "cpu/i286/modrm.h"

namespace i286_core {

// ---- ADD, OR, ADC, SBB, AND, SUB, XOR, CMP

template <alu_op Op>
inline constexpr rm_cost alu_cost{2, Op == alu_op::cmp ? 6 : 7};

// T comes from the target alone, so a sign-extended immediate narrows to a byte where the operand
// is one. CMP sets the flags through alu() and skips the write.
template <alu_op Op, operand T>
[[gnu::always_inline]] inline void combine_into(const rm_operand<T>& target, std::type_identity_t<T> source) {
    const T result = alu<Op>(target.read(), source);
    if constexpr (Op != alu_op::cmp) target.write(result);
}

template <alu_op Op, operand T>
void i286_ALU_EG() {
    const modrm m = fetch_modrm();
    const rm_operand<T> target(m, alu_cost<Op>);
    combine_into<Op>(target, reg<T>(m));
}

template <alu_op Op, operand T>
void i286_ALU_GE() {
    // The ModRM byte must be fetched first. The operand's constructor then takes the displacement
    // behind it and charges the clocks.
    const modrm m = fetch_modrm();
    combine_into_register<Op>(reg<T>(m), rm_operand<T>(m, alu_cost<Op>).read());
}

template <alu_op Op, operand T>
void i286_ALU_AI() {
    charge(3);
    combine_into_register<Op>(accumulator<T>(), fetch<T>());
}

template <alu_op Op, operand T, operand Immediate>
void i286_ALU_EI(modrm m) {
    // The target is built before the immediate is fetched, because its constructor consumes the
    // displacement, which comes first in the code. A byte immediate of FEh reaches a word operand
    // as FFFEh.
    const rm_operand<T> target(m, {3, 7});
    combine_into<Op>(target, fetch_extended<Immediate>());
}

// group() picks a member by its position, so this order is that of the reg field, 0 for ADD to 7
// for CMP.
template <operand T, operand Immediate = T>
inline constexpr handler i286_Grp1 =
    group<i286_ALU_EI<alu_op::add, T, Immediate>, i286_ALU_EI<alu_op::or_, T, Immediate>,
          i286_ALU_EI<alu_op::adc, T, Immediate>, i286_ALU_EI<alu_op::sbb, T, Immediate>,
          i286_ALU_EI<alu_op::and_, T, Immediate>, i286_ALU_EI<alu_op::sub, T, Immediate>,
          i286_ALU_EI<alu_op::xor_, T, Immediate>, i286_ALU_EI<alu_op::cmp, T, Immediate>>;

// ---- TEST

template <operand T>
void i286_TEST_EG() {
    const modrm m = fetch_modrm();
    const T value = rm_operand<T>(m, {2, 6}).read();
    // The result is dropped. Only the flags that alu() sets remain.
    alu<alu_op::and_>(value, reg<T>(m));
}

template <operand T>
void i286_TEST_AI() {
    charge(3);
    alu<alu_op::and_>(accumulator<T>(), fetch<T>());
}

template <operand T>
void i286_TEST_EI(modrm m) {
    // Reading the operand before the immediate keeps the two fetches in code order.
    const T value = rm_operand<T>(m, {2, 6}).read();
    alu<alu_op::and_>(value, fetch<T>());
}

// ---- INC, DEC, NOT, NEG

template <operand T, T Operation(T)>
void modify_operand(modrm m) {
    // One operand object serves the read and the write. Building a second would fetch the
    // displacement twice and charge twice.
    const rm_operand<T> target(m, {2, 7});
    target.write(Operation(target.read()));
}

template <operand T>
T complement(T value) {
    // The complement is formed as an int and cut back to T, so 0Fh gives F0h in a byte. No flag is
    // touched.
    return ~value;
}

template <operand T>
inline constexpr member_handler i286_INC_E = modify_operand<T, alu_step<alu_op::add, T>>;
template <operand T>
inline constexpr member_handler i286_DEC_E = modify_operand<T, alu_step<alu_op::sub, T>>;
template <operand T>
inline constexpr member_handler i286_NOT_E = modify_operand<T, complement<T>>;
template <operand T>
inline constexpr member_handler i286_NEG_E = modify_operand<T, alu_negate<T>>;

// The reg field counts modulo 2 here: an even value runs INC and an odd one DEC.
inline constexpr handler i286_Grp4_Eb = group<i286_INC_E<uint8_t>, i286_DEC_E<uint8_t>>;

// ---- Multiplication and division

inline constexpr bool is_signed = true;
inline constexpr bool is_unsigned = false;

// A word takes 8 clocks more than a byte, and memory 3 more than a register.
template <operand T>
constexpr rm_cost long_operation_cost(int byte_register_clocks) {
    // For 13, a byte operand costs 13 clocks in a register and 16 in memory, a word 21 and 24.
    const int clocks = byte_register_clocks + (sizeof(T) == 2 ? 8 : 0);
    return {clocks, clocks + 3};
}

template <bool Signed, operand T>
void i286_MUL(modrm m) {
    multiply_accumulator<Signed>(rm_operand<T>(m, long_operation_cost<T>(13)).read());
}

template <operand Immediate>
void i286_IMUL_GwEwI() {
    const modrm m = fetch_modrm();
    // The factor is read first, since the immediate lies behind its displacement. The reg field's
    // register is only a destination.
    const uint16_t factor = rm_operand<uint16_t>(m, {21, 24}).read();
    reg<uint16_t>(m) = alu_multiply<is_signed>(factor, fetch_extended<Immediate>());
}

// A divide error returns to the opcode on the 80286, and behind the instruction on the V30.
template <model Model, bool Signed, operand T>
void i286_DIV(modrm m) {
    // This must be taken before the operand is built. With the opcode at 100h, group() has left IP
    // at 102h, and a 16-bit displacement moves it on to 104h. A divide error then returns to 100h
    // on the 80286 and to 104h on the V30.
    const uint16_t opcode_ip = ip - 2;
    const T divisor = rm_operand<T>(m, long_operation_cost<T>(Signed ? 17 : 14)).read();
    if (!divide_accumulator<Signed>(divisor))
        i286_raise_interrupt(exc_divide, Model == model::v30 ? ip : opcode_ip);
}

// Only the TEST members fetch an immediate, and only the DIV members depend on the model.
template <model Model, operand T>
inline constexpr handler i286_Grp3 =
    group<i286_TEST_EI<T>, i286_TEST_EI<T>, i286_NOT_E<T>, i286_NEG_E<T>, i286_MUL<is_unsigned, T>,
          i286_MUL<is_signed, T>, i286_DIV<Model, is_unsigned, T>, i286_DIV<Model, is_signed, T>>;

}  // namespace i286_core
