// Bit fields, byte halves and BCD.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

inline constexpr uint32_t kilobyte = 1024;
inline constexpr uint32_t megabyte = 1024 * kilobyte;

constexpr uint32_t bit(unsigned index) {
    return uint32_t{1} << index;
}

constexpr bool bit_is_set(uint32_t value, unsigned index) {
    return (value >> index) & 1;
}

// In a row of one-bit dots, the leftmost highest: the bit of dot `x` within its byte.
constexpr uint8_t dot_bit(unsigned x) {
    return 0x80 >> x % 8;
}

// The `width` bits of `value` that start at bit `first`.
constexpr uint32_t bit_field(uint32_t value, unsigned first, unsigned width) {
    return (value >> first) & (bit(width) - 1);
}

// `mask` when `condition` holds, else 0: for putting a status byte together.
constexpr uint32_t bits_if(bool condition, uint32_t mask) {
    return condition ? mask : 0;
}

// Sets or clears the bits of `mask`.
template <std::integral T>
constexpr void set_bits(T& target, uint32_t mask, bool on) {
    target = static_cast<T>(on ? target | mask : target & ~mask);
}

// Takes the bits of `mask` from `value` and keeps the others.
template <std::integral T>
constexpr void copy_bits(T& target, uint32_t mask, uint32_t value) {
    target = static_cast<T>((target & ~mask) | (value & mask));
}

constexpr uint8_t byte_at(uint32_t value, unsigned index) {
    return static_cast<uint8_t>(value >> (8 * index));
}

template <std::integral T>
constexpr void set_byte(T& target, unsigned index, uint8_t value) {
    copy_bits(target, 0xFFu << (8 * index), uint32_t{value} << (8 * index));
}

constexpr uint8_t low_byte(uint32_t value) {
    return byte_at(value, 0);
}

constexpr uint8_t high_byte(uint32_t value) {
    return byte_at(value, 1);
}

constexpr uint16_t make_word(uint8_t low, uint8_t high) {
    return static_cast<uint16_t>(low | high << 8);
}

constexpr uint32_t make_dword(uint16_t low, uint16_t high) {
    return low | uint32_t{high} << 16;
}

template <std::unsigned_integral T>
constexpr T reverse_bits(T value) {
    T reversed = 0;
    for (unsigned i = 0; i < 8 * sizeof(T); ++i) reversed = static_cast<T>(reversed << 1 | (value >> i & 1));
    return reversed;
}

// Both limits count as within.
constexpr bool within(int64_t value, int64_t least, int64_t most) {
    return value >= least && value <= most;
}

// Rounds up to a multiple of `unit`.
template <std::integral T>
constexpr T round_up(T value, std::type_identity_t<T> unit) {
    return (value + unit - 1) / unit * unit;
}

constexpr uint8_t bin_to_bcd(unsigned value) {
    return static_cast<uint8_t>(value / 10 * 16 + value % 10);
}

constexpr uint8_t bcd_to_bin(uint8_t value) {
    return static_cast<uint8_t>((value >> 4) * 10 + (value & 15));
}
