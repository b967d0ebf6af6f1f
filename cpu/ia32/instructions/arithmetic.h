// Addition, subtraction, logic, multiplication and division.
#pragma once

#include "cpu/ia32/operand.h"
#include "cpu/instructions.h"

namespace ia32_core {

// Combines `source` into the ModRM operand, which CMP only reads.
template <alu_op Op, operand T>
[[gnu::always_inline]] inline void combine_into(rm_operand target, T source) {
    if constexpr (Op == alu_op::cmp) {
        // CMP takes the read path, so it also works on an operand that may not be written; the
        // difference is dropped and only the flags remain.
        alu<Op>(target.read<T>(), source);
    } else {
        target.modify<T>([=](T value) { return alu<Op>(value, source); });
    }
}

// The first cost is for a register operand, the second for memory, where CMP saves the write back.
template <alu_op Op>
inline constexpr rm_cost alu_clocks{2, Op == alu_op::cmp ? 5 : 7};

template <alu_op Op, operand T>
void ALU_EvGv() {
    const rm_operand target = fetch_rm(alu_clocks<Op>);
    combine_into<Op>(target, target.partner<T>());
}

template <alu_op Op, operand T>
void ALU_GvEv() {
    const rm_operand source = fetch_rm(alu_clocks<Op>);
    // The read can fault, so it is finished before the register changes.
    const T value = source.read<T>();
    combine_into_register<Op>(source.partner<T>(), value);
}

template <alu_op Op, operand T>
void ALU_AvIv() {
    charge(is_logical(Op) ? 3 : 2);
    combine_into_register<Op>(accumulator<T>(), code_fetch<T>());
}

template <alu_op Op, operand T, operand Immediate>
void ALU_EvI(modrm m) {
    const rm_operand target = decode_rm(m, {2, 7});
    // The immediate follows the ModRM byte and its displacement, so the operand must be decoded
    // before this fetch. A byte is sign-extended to T: FFh becomes FFFFh for a word.
    combine_into<Op>(target, code_fetch_signed<T, Immediate>());
}

template <operand T>
void TEST_EvGv() {
    const rm_operand target = fetch_rm({2, 7});
    // TEST is an AND whose result is dropped; the operand is never written.
    alu<alu_op::and_>(target.read<T>(), target.partner<T>());
}

template <operand T>
void TEST_AvIv() {
    charge(3);
    const T mask = code_fetch<T>();
    alu<alu_op::and_>(accumulator<T>(), mask);
}

template <operand T>
void TEST_EvIv(modrm m) {
    const T value = decode_rm(m, {2, 6}).read<T>();
    alu<alu_op::and_>(value, code_fetch<T>());
}

// INC (`add`) and DEC (`sub`).
template <alu_op Op, operand T>
void STEP_Ev(modrm m) {
    // INC and DEC leave CF alone on this architecture, so this is not the same as an ADD or SUB of
    // 1.
    decode_rm(m, {2, 5}).modify<T>([](T value) { return alu_step<Op>(value); });
}

template <operand T>
void NEG_Ev(modrm m) {
    decode_rm(m, {2, 7}).modify<T>([](T value) { return alu_negate(value); });
}

template <operand T>
void NOT_Ev(modrm m) {
    // Unlike NEG, NOT touches no flag.
    decode_rm(m, {2, 5}).modify<T>([](T value) { return ~value; });
}

// MUL and IMUL.
template <bool Signed, operand T>
void MUL_AvEv(modrm m) {
    multiply_accumulator<Signed>(decode_rm(m, sizeof(T) == 1 ? rm_cost{13, 16} : rm_cost{21, 24}).read<T>());
}

template <operand T>
void IMUL_GvEv() {
    const rm_operand source = fetch_rm({21, 27});
    source.partner<T>() = alu_multiply<true>(source.read<T>(), source.partner<T>());
}

template <operand T, operand Immediate>
void IMUL_GvEvI() {
    const rm_operand source = fetch_rm({21, 24});
    const T factor = source.read<T>();
    // The register is only the destination here; its old value takes no part, unlike in the
    // two-operand form.
    source.partner<T>() = alu_multiply<true>(factor, code_fetch_signed<T, Immediate>());
}

// DIV and IDIV. Software tells processors apart by whether a division disturbs the flags; this one turns AF
// over.
template <bool Signed, operand T>
void DIV_AvEv(modrm m) {
    // A false result raises the divide error, so AF is turned over only after a division that
    // succeeded.
    require(divide_accumulator<Signed>(decode_rm(m, {17, 25}).read<T>()), exc_divide);
    flags_byte() ^= flag_af;
}

// ---- Decimal adjustment, after addition (`add`) or subtraction (`sub`). OF never changes.

template <alu_op Op>
inline constexpr int adjust_sign = Op == alu_op::add ? 1 : -1;

// DAA and DAS.
template <alu_op Op>
void DECIMAL_ADJUST() {
    charge(3);
    const bool low = low_digit_overflowed();
    // For DAA with AL = 9Ah and CF clear, the low digit is above 9, so `partly` is A0h. That
    // exceeds 9Fh, so 60h is added too: 100h leaves AL = 00h with AF and CF set.
    const unsigned partly = guest::al + low * adjust_sign<Op> * 0x06;  // a carry or borrow makes it large
    const bool high = carry_flag() || partly > 0x9F;
    guest::al = partly + high * adjust_sign<Op> * 0x60;
    // The old AF and CF have been used by now, so the whole byte can be rebuilt.
    flags_byte() = result_flags(guest::al) | bits_if(low, flag_af) | bits_if(high, flag_cf);
}

// AAA and AAS.
template <alu_op Op>
void ASCII_ADJUST() {
    charge(3);
    const bool low = low_digit_overflowed();
    // For AAA with AX = 000Bh, 0Bh + 6 = 11h leaves AL = 01h, and AH becomes 01h: the digits of
    // 11.
    guest::al = (guest::al + low * adjust_sign<Op> * 0x06) & 0x0F;
    guest::ah += low * adjust_sign<Op>;
    set_flag(flag_af | flag_cf, low);
}

inline void AAM() {
    charge(16);
    const uint8_t base = code_fetch<uint8_t>();
    // The check must come before the host's own division.
    require(base != 0, exc_divide);
    // AH is taken first, because the next line overwrites AL. With AL = 63 and base 10, AH becomes
    // 6 and AL 3.
    guest::ah = guest::al / base;
    guest::al %= base;
    flags_byte() = result_flags(guest::al);
}

inline void AAD() {
    charge(14);
    const uint8_t base = code_fetch<uint8_t>();
    // The reverse of AAM: AH = 6, AL = 3 and base 10 give AL = 63. Only the low byte is kept, so
    // AH becomes 0.
    guest::ax = low_byte(guest::al + guest::ah * base);
    set_flags_from_al();
}

}  // namespace ia32_core
