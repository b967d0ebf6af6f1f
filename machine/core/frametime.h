// Counts emulated frames by the host's millisecond tick, for the front end's pacing.
#pragma once

#include <cstdint>

void frametime_reset();

// `frames` frames take `seconds` seconds.
void frametime_set_rate(uint32_t seconds, uint32_t frames);

void frametime_set_count(uint32_t count);

// The frame periods that have passed. A pause of more than a second counts as one second.
uint32_t frametime_count();
