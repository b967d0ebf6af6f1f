// The FM generator: up to twelve channels of four operators, in groups of three that each answer to one bank
// of OPN registers (opn_registers.h). It has no LFO and no CSM mode.
//
// The chips are evaluated at their own rate, 256 samples to 203 frames, and averaged down to the mixer's.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "audio/mixer.h"

inline constexpr unsigned fm_bank_channels = 3;
inline constexpr unsigned fm_channel_count = 12;

// What the register shadow cannot hold, because one register serves several channels.
struct fm_key_state {
    std::array<uint8_t, fm_channel_count> key_on;                           // the last write to 28h
    std::array<uint8_t, fm_channel_count / fm_bank_channels> special_mode;  // of each bank's third channel
};
static_assert(sizeof(fm_key_state) == 16);  // saved byte for byte
extern fm_key_state fm_keys;

// How many channels sound, and a change to which of them obey their pan register.
struct fm_layout {
    uint8_t count;
    uint16_t channels = 0;  // a bit each
    bool panned = false;
};

void fmg_init(unsigned rate);
void fmg_set_volume(unsigned volume);

// The Speak board's knob. Bit 0 feeds the left side into the right, and bit 1 the right into the left.
void fmg_set_crossmix(unsigned flags, unsigned level);

void fmg_reset();
void fmg_set_channels(const fm_layout& layout);

// A bank is named by its first channel: 0, 3, 6 or 9.
void fmg_write_reg(unsigned first_channel, uint8_t reg, uint8_t value);
void fmg_set_special_mode(unsigned first_channel, uint8_t timer_control);
void fmg_keyon(unsigned number, uint8_t value);

// A board adds one of these. The second applies the cross-mix.
void fmg_stream(std::span<mix_frame> frames);
void fmg_stream_vr(std::span<mix_frame> frames);
