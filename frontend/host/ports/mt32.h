// The outside sound module "mt32sound.dll", which takes MIDI bytes and renders 16-bit stereo frames.
#pragma once

#include "frontend/host/ports/logic/midi_output.h"

bool mt32_load();  // false when the library, or one of its four entry points, is missing
void mt32_unload();
bool mt32_is_loaded();
void mt32_set_rate(unsigned rate);  // 0 while there is no sound stream

// Nothing when the library is not loaded, has no rate, or is open already.
std::optional<midi_output> mt32_open();
