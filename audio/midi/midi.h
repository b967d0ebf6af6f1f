// MIDI 1.0 as all its users here need it. A channel message is a status byte, whose low nibble is the
// channel, and one or two data bytes below 80h.
#pragma once

#include <cstdint>

#include "support/bits.h"

namespace midi {

inline constexpr unsigned channels = 16;
inline constexpr unsigned drum_channel = 9;  // "channel 10"
inline constexpr uint8_t data_mask = 0x7F;

// Channel messages
inline constexpr uint8_t note_off = 0x80;
inline constexpr uint8_t note_on = 0x90;
inline constexpr uint8_t key_pressure = 0xA0;
inline constexpr uint8_t control_change = 0xB0;
inline constexpr uint8_t program_change = 0xC0;
inline constexpr uint8_t channel_pressure = 0xD0;
inline constexpr uint8_t pitch_bend = 0xE0;

// System messages
inline constexpr uint8_t exclusive = 0xF0;
inline constexpr uint8_t time_code = 0xF1;
inline constexpr uint8_t song_position = 0xF2;
inline constexpr uint8_t song_select = 0xF3;
inline constexpr uint8_t cable_select = 0xF5;
inline constexpr uint8_t end_of_exclusive = 0xF7;

// Real-time messages, which may come between any two bytes
inline constexpr uint8_t timing_clock = 0xF8;
inline constexpr uint8_t start = 0xFA;
inline constexpr uint8_t resume = 0xFB;
inline constexpr uint8_t stop = 0xFC;
inline constexpr uint8_t active_sensing = 0xFE;
inline constexpr uint8_t system_reset = 0xFF;

// The first data byte of an exclusive message
inline constexpr uint8_t universal_non_real_time = 0x7E;
inline constexpr uint8_t universal_real_time = 0x7F;

namespace controller {
inline constexpr uint8_t bank = 0;
inline constexpr uint8_t modulation = 1;
inline constexpr uint8_t data_entry = 6;
inline constexpr uint8_t volume = 7;
inline constexpr uint8_t pan = 10;
inline constexpr uint8_t expression = 11;
inline constexpr uint8_t bank_low = 32;
inline constexpr uint8_t sustain = 64;
inline constexpr uint8_t portamento = 65;
inline constexpr uint8_t sostenuto = 66;
inline constexpr uint8_t soft = 67;
inline constexpr uint8_t parameter_low = 100;
inline constexpr uint8_t parameter_high = 101;
inline constexpr uint8_t all_sound_off = 120;
inline constexpr uint8_t reset_all = 121;
inline constexpr uint8_t all_notes_off = 123;
inline constexpr uint8_t mono = 126;
inline constexpr uint8_t poly = 127;
}  // namespace controller

constexpr bool is_status(uint8_t byte) {
    return byte > data_mask;
}

constexpr bool is_channel_status(uint8_t byte) {
    return is_status(byte) && byte < exclusive;
}

constexpr uint8_t kind_of(uint8_t status) {
    return status & 0xF0;
}

constexpr unsigned channel_of(uint8_t status) {
    return status & 0x0F;
}

// With the status byte; 0 for a byte that starts no channel message.
constexpr unsigned message_length(uint8_t status) {
    if (!is_channel_status(status)) return 0;
    return kind_of(status) == program_change || kind_of(status) == channel_pressure ? 2 : 3;
}

// A short message in one word, the status in its low byte.
constexpr uint32_t pack(uint8_t status, uint8_t data1, uint8_t data2 = 0) {
    return make_dword(make_word(status, data1), data2);
}

}  // namespace midi
