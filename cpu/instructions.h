// The instructions that are the same in both cores, clocks included, and the common parts of some others.
//
// A handler is named as in the processor's opcode map: the mnemonic, then the operands. E is the ModRM
// operand and G the register of the reg field, A the accumulator, R a register named by the opcode, I an
// immediate, M memory, J a relative target and S a segment register; v is the width T.
#pragma once

#include <utility>

#include "cpu/x86.h"
#include "machine/core/ioport.h"
#include "machine/core/wiring.h"

namespace x86 {

// ---- Whole instructions

// INC (`add`) and DEC (`sub`).
template <alu_op Op, operand T, unsigned Register>
void STEP_Rv() {
    charge(2);
    reg<T>(Register) = alu_step<Op>(reg<T>(Register));
}

template <operand T, unsigned Register>
void XCHG_AvRv() {
    charge(3);
    std::swap(accumulator<T>(), reg<T>(Register));
}

// CBW and CWDE.
template <operand T>
void EXTEND_Av() {
    charge(2);
    accumulator<T>() = sizeof(T) == 2 ? as_signed(guest::al) : as_signed(guest::ax);
}

// CWD and CDQ.
template <operand T>
void DOUBLE_Av() {
    charge(2);
    accumulator_high<T>() = is_negative(accumulator<T>()) ? -1 : 0;
}

// CLC, STC, CLD and STD.
template <uint32_t Flag, bool On>
void SET_FLAG() {
    charge(2);
    set_bits(cpu_raw_flags, Flag, On);
}

inline void CMC() {
    charge(2);
    flags_byte() ^= flag_cf;
}

inline void SALC() {
    charge(2);
    guest::al = carry_flag() ? 0xFF : 0x00;
}

// ---- Arithmetic

// CMP only reads its target.
template <alu_op Op, operand T>
[[gnu::always_inline]] inline void combine_into_register(T& target, std::type_identity_t<T> source) {
    const T result = alu<Op>(target, source);
    if constexpr (Op != alu_op::cmp) target = result;
}

template <bool Signed, operand T>
[[gnu::always_inline]] inline void multiply_accumulator(T factor) {
    const doubled<T> product = alu_multiply<Signed>(accumulator<T>(), factor);
    accumulator<T>() = product;
    accumulator_high<T>() = product >> width_of<T>;
}

// False for a divide error, which changes nothing.
template <bool Signed, operand T>
[[nodiscard, gnu::always_inline]] inline bool divide_accumulator(T divisor) {
    const doubled<T> dividend = doubled<T>{accumulator_high<T>()} << width_of<T> | accumulator<T>();
    const auto result = alu_divide<Signed>(dividend, divisor);
    if (!result) return false;
    accumulator<T>() = result->quotient;
    accumulator_high<T>() = result->remainder;
    return true;
}

// Whether the last decimal digit of AL needs adjusting.
inline bool low_digit_overflowed() {
    return (flags_byte() & flag_af) || guest::al % 16 > 9;
}

// AAM and AAD: PF, ZF and SF come from AL.
inline void set_flags_from_al() {
    copy_bits(flags_byte(), flag_pf | flag_zf | flag_sf, result_flags(guest::al));
}

enum class shift_by { one, cl, immediate };

// ---- Strings

enum class string_op { movs, cmps, scas, lods, stos, ins, outs };

// At DS:SI, or in another segment by prefix.
constexpr bool has_source(string_op op) {
    return op != string_op::scas && op != string_op::stos && op != string_op::ins;
}

// Always at ES:DI.
constexpr bool has_destination(string_op op) {
    return op != string_op::lods && op != string_op::outs;
}

constexpr bool compares(string_op op) {
    return op == string_op::cmps || op == string_op::scas;
}

template <operand T>
[[gnu::always_inline]] inline int string_step() {
    return cpu_raw_flags & flag_df ? -int{sizeof(T)} : int{sizeof(T)};
}

// ---- Ports. The bus adds its own wait.

enum class port_in { immediate, dx };

template <operand T>
T read_port(uint16_t port) {
    if constexpr (sizeof(T) == 1) return ioport_in8(port);
    if constexpr (sizeof(T) == 2) return ioport_in16(port);
    if constexpr (sizeof(T) == 4) return ioport_in32(port);
}

template <operand T>
void write_port(uint16_t port, T value) {
    if constexpr (sizeof(T) == 1) ioport_out8(port, value);
    if constexpr (sizeof(T) == 2) ioport_out16(port, value);
    if constexpr (sizeof(T) == 4) ioport_out32(port, value);
}

// ---- The BIOS trap

// False, and nothing done, for a NOP that lies elsewhere.
inline bool call_bios_at(uint32_t nop_address) {
    if (nop_address < bios_trap_first || nop_address > bios_trap_last) return false;
    bios_trap(nop_address);
    return true;
}

// A service changes selectors only.
inline void reload_segments_after_bios() {
    for (const segment_index segment : {seg_es, seg_cs, seg_ss, seg_ds})
        cpu_set_real_segment(segment, cpu_state.sreg[segment]);
}

}  // namespace x86
