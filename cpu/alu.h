// The arithmetic that gives the same results in both cores, written once over operation and width.
//
// An operation replaces the low byte of the flags whole (bits 1, 3 and 5 become 0) and keeps OF apart, as a
// word that is nonzero when the flag is set.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "cpu/cpu.h"

template <typename T>
concept operand = std::same_as<T, uint8_t> || std::same_as<T, uint16_t> || std::same_as<T, uint32_t>;

template <operand T>
inline constexpr unsigned width_of = 8 * sizeof(T);

template <operand T>
inline constexpr uint32_t sign_bit = bit(width_of<T> - 1);

// Twice as wide as T: a product or a dividend.
template <operand T>
using doubled =
    std::conditional_t<sizeof(T) == 1, uint16_t, std::conditional_t<sizeof(T) == 2, uint32_t, uint64_t>>;

template <std::unsigned_integral T>
constexpr std::make_signed_t<T> as_signed(T value) {
    return static_cast<std::make_signed_t<T>>(value);
}

template <operand T>
constexpr bool is_negative(T value) {
    return value & sign_bit<T>;
}

// ---- Flags

// The low byte of the flags: CF, PF, AF, ZF and SF.
[[gnu::always_inline]] inline uint8_t& flags_byte() {
    return reinterpret_cast<uint8_t&>(cpu_raw_flags);
}

[[gnu::always_inline]] inline bool carry_flag() {
    return flags_byte() & flag_cf;
}

// Changes only the given flags of the low byte.
[[gnu::always_inline]] inline void set_flag(uint32_t mask, bool on) {
    flags_byte() = (flags_byte() & ~mask) | bits_if(on, mask);
}

// PF, ZF and SF of a byte.
inline constexpr auto flag_table8 = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
        const bool even = std::popcount(value) % 2 == 0;
        table[value] = bits_if(even, flag_pf) | bits_if(value == 0, flag_zf) | (value & flag_sf);
    }
    return table;
}();

// PF, ZF and SF of a result. Parity is that of the low byte alone.
template <operand T>
[[gnu::always_inline]] constexpr uint8_t result_flags(T result) {
    if constexpr (sizeof(T) == 1) return flag_table8[result];
    const uint8_t top = result >> (width_of<T> - 8);
    return (flag_table8[low_byte(result)] & flag_pf) | (result == 0) * flag_zf | (top & flag_sf);
}

// Whether condition 0-15 holds, numbered as in the low nibble of Jcc: an odd one is the opposite of the even
// one before it.
template <unsigned Condition>
[[gnu::always_inline]] inline bool condition_holds() {
    const uint8_t flags = flags_byte();
    const auto less = [&] { return bool(flags & flag_sf) != bool(cpu_overflow); };
    const bool holds = [&]() -> bool {
        switch (Condition / 2) {
        case 0: return cpu_overflow;
        case 1: return flags & flag_cf;
        case 2: return flags & flag_zf;
        case 3: return flags & (flag_cf | flag_zf);
        case 4: return flags & flag_sf;
        case 5: return flags & flag_pf;
        case 6: return less();
        default: return (flags & flag_zf) || less();
        }
    }();
    return holds != (Condition % 2);
}

// ---- Addition, subtraction and logic

// In the order in which opcodes and the reg field of group 1 number them.
enum class alu_op : uint8_t { add, or_, adc, sbb, and_, sub, xor_, cmp };

constexpr bool is_logical(alu_op op) {
    return op == alu_op::or_ || op == alu_op::and_ || op == alu_op::xor_;
}

// Sets the flags and gives the result, which the caller of `cmp` drops.
template <alu_op Op, operand T>
[[gnu::always_inline]] inline T alu(T left, std::type_identity_t<T> right) {
    if constexpr (is_logical(Op)) {
        const T result = Op == alu_op::or_ ? left | right : Op == alu_op::and_ ? left & right : left ^ right;
        cpu_overflow = 0;
        flags_byte() = result_flags(result);
        return result;
    } else {
        constexpr bool adds = Op == alu_op::add || Op == alu_op::adc;
        const bool carry_in = (Op == alu_op::adc || Op == alu_op::sbb) && carry_flag();
        const uint64_t wide = adds ? uint64_t{left} + right + carry_in : uint64_t{left} - right - carry_in;
        const T result = wide;
        cpu_overflow = (left ^ result) & (right ^ (adds ? result : left)) & sign_bit<T>;
        flags_byte() =
            result_flags(result) | ((left ^ right ^ result) & flag_af) | (wide >> width_of<T> & flag_cf);
        return result;
    }
}

// INC (`add`) and DEC (`sub`), which keep CF.
template <alu_op Op, operand T>
[[gnu::always_inline]] inline T alu_step(T value) {
    const T result = Op == alu_op::add ? value + 1 : value - 1;
    cpu_overflow = (Op == alu_op::add ? result & ~value : value & ~result) & sign_bit<T>;
    flags_byte() = result_flags(result) | ((value ^ result) & flag_af) | (flags_byte() & flag_cf);
    return result;
}

template <operand T>
[[gnu::always_inline]] inline T alu_negate(T value) {
    return alu<alu_op::sub>(T{0}, value);
}

// ---- Multiplication and division

// Gives the whole product. CF and OF tell whether it needs its upper half; PF, AF, ZF and SF are kept.
template <bool Signed, operand T>
[[gnu::always_inline]] inline doubled<T> alu_multiply(T left, std::type_identity_t<T> right) {
    const uint64_t product = Signed ? int64_t{as_signed(left)} * as_signed(right) : uint64_t{left} * right;
    const uint64_t excess = (product + bits_if(Signed, sign_bit<T>)) >> width_of<T>;
    cpu_overflow = Signed && sizeof(T) < 4 ? excess << width_of<T> : excess;
    flags_byte() = (flags_byte() & (flag_pf | flag_af | flag_zf | flag_sf)) | (cpu_overflow != 0);
    return product;
}

template <operand T>
struct division {
    T quotient;
    T remainder;
};

// Nothing for a divide error. No flag changes.
template <bool Signed, operand T>
constexpr std::optional<division<T>> alu_divide(doubled<T> dividend, T divisor) {
    // Magnitudes are divided, so that the least dividend over -1 cannot trap on the host.
    const bool dividend_negative = Signed && as_signed(dividend) < 0;
    const bool divisor_negative = Signed && is_negative(divisor);
    const bool quotient_negative = dividend_negative != divisor_negative;
    if (dividend_negative) dividend = -dividend;
    if (divisor_negative) divisor = -divisor;
    if (divisor == 0) return {};

    const doubled<T> quotient = dividend / divisor;
    const T remainder = dividend % divisor;
    const uint32_t greatest = Signed ? sign_bit<T> - !quotient_negative : static_cast<T>(~0u);
    if (quotient > greatest) return {};
    return division<T>{static_cast<T>(quotient_negative ? -quotient : quotient),
                       static_cast<T>(dividend_negative ? -remainder : remainder)};
}

// ---- Shifts and rotates. The cores agree on the result and on CF, and each has its own AF and OF.

// In the order of the reg field of group 2, where 6 is a second SHL.
enum class shift_op : uint8_t { rol, ror, rcl, rcr, shl, shr, sal, sar };

constexpr bool is_rotate(shift_op op) {
    return op < shift_op::shl;
}

constexpr bool moves_left(shift_op op) {
    return static_cast<unsigned>(op) % 2 == 0;
}

template <operand T>
struct shifted {
    T value;
    bool carry;
};

// `count` is 1-255. No flag changes; RCL and RCR read CF.
template <shift_op Op, operand T>
[[gnu::always_inline]] inline shifted<T> alu_shift(T value, unsigned count) {
    constexpr unsigned width = width_of<T>;
    if constexpr (Op == shift_op::rol) {
        const T result = std::rotl(value, count);
        return {result, bit_is_set(result, 0)};
    } else if constexpr (Op == shift_op::ror) {
        const T result = std::rotr(value, count);
        return {result, is_negative(result)};
    } else if constexpr (is_rotate(Op)) {
        constexpr unsigned ring_width = width + 1;
        const unsigned left = moves_left(Op) ? count % ring_width : ring_width - count % ring_width;
        const uint64_t ring = uint64_t{carry_flag()} << width | value;
        const uint64_t turned = ring << left | ring >> (ring_width - left);
        return {static_cast<T>(turned), bool(turned >> width & 1)};
    } else if constexpr (moves_left(Op)) {
        const uint64_t wide = uint64_t{value} << std::min(count, width + 1);
        return {static_cast<T>(wide), bool(wide >> width & 1)};
    } else {
        const int64_t extended = Op == shift_op::sar ? int64_t{as_signed(value)} : int64_t{value};
        const int64_t all_but_last = extended >> std::min(count - 1, width);
        return {static_cast<T>(all_but_last >> 1), bool(all_but_last & 1)};
    }
}

// OF as a shift or rotate by one defines it: whether the sign has changed.
template <operand T>
constexpr uint32_t sign_change(T before, T after) {
    return (before ^ after) & sign_bit<T>;
}

// The same for the last of any number of steps.
template <shift_op Op, operand T>
constexpr uint32_t last_step_overflow(shifted<T> result) {
    const T before = moves_left(Op) ? bits_if(result.carry, sign_bit<T>) : result.value << 1;
    return sign_change(before, result.value);
}
