// The adjustments for packed and unpacked decimal arithmetic.
#pragma once

#include "cpu/i286/core.h"

namespace i286_core {

// DAA and DAS keep the carries that they have found, and nothing else.
inline void finish_packed_adjustment() {
    flags_byte() = (flags_byte() & (flag_cf | flag_af)) | result_flags(al);
}

inline void i286_DAA() {
    charge(3);
    i286.of_value = al < 0x80 && al >= (carry_flag() ? 0x1A : 0x7A);
    if (low_digit_overflowed()) {
        flags_byte() |= flag_af | bits_if(al >= 0xFA, flag_cf);
        al += 0x06;
    }
    if (carry_flag() || al > 0x9F) {
        flags_byte() |= flag_cf;
        al += 0x60;
    }
    finish_packed_adjustment();
}

inline void i286_DAS() {
    charge(3);
    if (carry_flag() || al > 0x99) {
        flags_byte() |= flag_cf;
        al -= 0x60;
    }
    if (low_digit_overflowed()) {
        flags_byte() |= flag_af | bits_if(al < 0x06, flag_cf);
        al -= 0x06;
    }
    finish_packed_adjustment();
}

// The 6 goes to the whole of AX, so that a carry out of AL reaches AH as well as the 1.
template <int Direction>
void adjust_unpacked() {
    charge(3);
    const bool overflowed = low_digit_overflowed();
    if (overflowed) ax += Direction * 0x0106;
    al &= 0x0F;
    set_flag(flag_cf | flag_af, overflowed);
}

inline constexpr handler i286_AAA = adjust_unpacked<+1>;
inline constexpr handler i286_AAS = adjust_unpacked<-1>;

// The V30 steps over the byte and works in tens.
template <model Model>
uint8_t fetch_number_base() {
    if constexpr (Model == model::i286) return fetch<uint8_t>();
    ++ip;
    return 10;
}

template <model Model>
void i286_AAM() {
    charge(16);
    const uint8_t base = fetch_number_base<Model>();
    if (base == 0) return i286_raise_interrupt(exc_divide, ip - 2);
    ax = make_word(al % base, al / base);
    set_flags_from_al();
}

template <model Model>
void i286_AAD() {
    charge(14);
    const uint8_t base = fetch_number_base<Model>();
    ax = low_byte(al + ah * base);
    set_flags_from_al();
}

}  // namespace i286_core
