// The register map of the YM2203 (OPN) and the YM2608 (OPNA), which adds the rhythm part and a second bank.
//
//            first bank               extended bank (100h on)
//   00h-0Fh  PSG                      ADPCM, up to 11h
//   10h-1Fh  rhythm
//   24h-28h  timers, key on and off
//   30h-B7h  FM channels 1-3          FM channels 4-6
#pragma once

#include <cstdint>

namespace opn_reg {
inline constexpr uint8_t rhythm_key = 0x10;  // bit 7 stops, rather than starts, the drums of bits 0-5
inline constexpr uint8_t rhythm_total_level = 0x11;
inline constexpr uint8_t rhythm_levels = 0x18;  // one for each drum: bit 7 left, bit 6 right, bits 0-4 level
inline constexpr uint8_t rhythm_end = 0x20;

inline constexpr uint8_t timer_a_high = 0x24;
inline constexpr uint8_t timer_a_low = 0x25;
inline constexpr uint8_t timer_b = 0x26;
inline constexpr uint8_t timer_control = 0x27;  // bits 6-7: the third channel's special mode
inline constexpr uint8_t key_on = 0x28;         // bits 4-7 operators, bit 2 extended bank, bits 0-1 channel

// Bits 0-1 of these select the channel, and bits 2-3 the operator.
inline constexpr uint8_t detune_multiple = 0x30;
inline constexpr uint8_t total_level = 0x40;
inline constexpr uint8_t key_scale_attack = 0x50;
inline constexpr uint8_t decay = 0x60;
inline constexpr uint8_t sustain = 0x70;
inline constexpr uint8_t sustain_level_release = 0x80;
inline constexpr uint8_t ssg_envelope = 0x90;

// Bits 0-1 of these select the channel. The high half of a pitch waits in a latch for the low half.
inline constexpr uint8_t pitch_low = 0xA0;
inline constexpr uint8_t pitch_high = 0xA4;
inline constexpr uint8_t special_pitch_low = 0xA8;
inline constexpr uint8_t special_pitch_high = 0xAC;
inline constexpr uint8_t feedback_algorithm = 0xB0;
inline constexpr uint8_t pan = 0xB4;
inline constexpr uint8_t fm_end = 0xB8;

inline constexpr uint8_t chip_id = 0xFF;

inline constexpr uint32_t extended = 0x100;  // added to an address in the extended bank
}  // namespace opn_reg

// Of the pan, rhythm level and ADPCM control registers.
inline constexpr uint8_t opn_to_left = 0x80;
inline constexpr uint8_t opn_to_right = 0x40;
