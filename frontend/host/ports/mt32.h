// The outside sound module "mt32sound.dll", which takes MIDI bytes and renders 16-bit stereo frames.
#pragma once

bool mt32_load();  // false when the library, or one of its four entry points, is missing
void mt32_unload();
bool mt32_is_loaded();
void mt32_set_rate(unsigned rate);  // 0 while there is no sound stream
