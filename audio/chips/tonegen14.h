// The PC-9801-14's tone generator: eight square waves. The first two are the melody, heard on both sides.
// The other six, three to a side, are organ voices made of four octaves of one note.
#pragma once

#include <cstdint>
#include <span>

#include "audio/mixer.h"

inline constexpr unsigned tonegen14_channel_count = 8;

void tonegen14_set_rate(unsigned rate);

// 0-15 each: the melody on the left and on the right, then the four octaves from the highest down.
void tonegen14_set_volume(std::span<const uint8_t, 6> levels);

void tonegen14_reset();
void tonegen14_write(unsigned channel, uint8_t note);  // --xx---- octave, ----xxxx semitone from 1 = A
void tonegen14_set_keys(uint8_t keys);                 // a bit for each channel
void tonegen14_stream(std::span<mix_frame> frames);
