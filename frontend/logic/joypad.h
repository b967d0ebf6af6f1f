// The pad byte of the sound boards' joystick port. A bit is 0 while pressed.
//
//   ----xxxx  right, left, down, up
//   --xx----  triggers 2 and 1 with rapid fire
//   xx------  triggers 2 and 1
#pragma once

#include <cstdint>
#include <span>

#include "support/bits.h"

inline constexpr uint8_t joypad_idle = 0xFF;

// The axes run from 0 to FFFFh; `buttons` has a bit for each button that is down.
struct joystick_position {
    uint32_t x;
    uint32_t y;
    uint32_t buttons;
};

// `assignments` is `Joy1_btn`.
constexpr uint8_t joypad_byte(joystick_position stick, std::span<const uint8_t> assignments) {
    constexpr uint32_t low = 0x4000;
    constexpr uint32_t high = 0xC000;
    constexpr uint8_t triggers = 0x03;
    constexpr uint8_t rapid_fire = 0x04;

    uint32_t pressed = bits_if(stick.y < low, bit(0)) | bits_if(stick.y > high, bit(1)) |
                       bits_if(stick.x < low, bit(2)) | bits_if(stick.x > high, bit(3));
    for (unsigned button = 0; const uint8_t assigned : assignments) {
        if (bit_is_set(stick.buttons, button++))
            pressed |= (assigned & triggers) << (assigned & rapid_fire ? 4 : 6);
    }
    return ~pressed;
}
