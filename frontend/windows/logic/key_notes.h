// Which key of a piano a sound generator's pitch is nearest to, as a MIDI note number (69 is 440 Hz).
#pragma once

#include <cstdint>

inline constexpr int note_count = 128;
inline constexpr int octave_notes = 12;

uint8_t note_of_fm_pitch(uint16_t pitch);  // bits 11-13 the block, bits 0-10 the F-number
uint8_t note_of_psg_period(uint16_t period);
