// The OPNA's rhythm part: bass drum, snare drum, top cymbal, hi-hat, tom and rim shot.
//
// The chip holds them in a ROM. Here they are the user's WAVE files, and a drum without one is silent.
#pragma once

#include <cstdint>

inline constexpr unsigned drum_count = 6;

void drums_init(unsigned rate);
void drums_free_samples();
unsigned drums_loaded_mask();  // a bit for each drum that has its sample

void drums_set_volume(unsigned volume);  // heard from the next change of level, or from drums_update_levels
void drums_update_levels();

void drums_reset();
void drums_bind();  // loads the samples that are still missing, and adds the stream
void drums_write_reg(uint8_t reg, uint8_t value);
void drums_stop_all();
