// Bit tests, bit scans and SETcc.
#pragma once

#include <bit>

#include "cpu/ia32/operand.h"

namespace ia32_core {

// BT, BTS, BTR and BTC.
enum class bit_op { test, set, reset, complement };

template <bit_op Op, operand T>
[[gnu::always_inline]] inline void operate_on_bit(rm_operand target, unsigned number) {
    // The number wraps at the operand width: bit 35 of a doubleword is bit 3.
    const T mask = bit(number % width_of<T>);
    const T value = target.read<T>();
    set_flag(flag_cf, value & mask);
    // CF already holds the old bit. BT stops here and never writes.
    if (Op == bit_op::test) return;
    target.write<T>(Op == bit_op::set ? value | mask : Op == bit_op::reset ? value & ~mask : value ^ mask);
}

// In memory the bit number is signed and reaches beyond the operand.
template <bit_op Op, operand T>
void BIT_EvGv() {
    rm_operand target = fetch_rm({2, 7});
    const T number = target.partner<T>();
    // The arithmetic shift rounds down, so negative numbers reach lower addresses. For a word,
    // number FFFFh is -1: the offset drops by 2 and bit 15 is used.
    target.offset += (as_signed(number) >> std::countr_zero(width_of<T>)) * int{sizeof(T)};
    operate_on_bit<Op, T>(target, number);
}

template <bit_op Op, operand T>
void BIT_EvIb(modrm m) {
    const rm_operand target = decode_rm(m, {2, 6});
    // An immediate number never moves the address; it only wraps.
    operate_on_bit<Op, T>(target, code_fetch<uint8_t>());
}

// BSF and BSR.
enum class scan { forward, reverse };

template <scan Direction, operand T>
void SCAN_GvEv() {
    const rm_operand source = fetch_rm({2, 7});
    const T value = source.read<T>();
    set_flag(flag_zf, value == 0);
    // A source of 0 leaves the destination as it was.
    if (value == 0) return;
    // For 28h, the forward scan gives 3 and the reverse scan 6 - 1 = 5.
    source.partner<T>() = Direction == scan::forward ? std::countr_zero(value) : std::bit_width(value) - 1;
}

template <unsigned Condition>
void SETcc_Eb() {
    fetch_rm({2, 3}).write<uint8_t>(condition_holds<Condition>());
}

}  // namespace ia32_core
