// The PC-9801-14 music board: a tone generator (chips/tonegen14.h) behind an 8255, and a timer on IRQ 12.
//
//   088h 08Ah  ports A and B, which lead nowhere
//   08Ch       port C  x-------  rising: the next byte is the note of channel 0
//                      -x------  falling: the next byte is the note of the following channel
//                      --xxxxxx  the note
//   188h 18Ah  the channels that sound, a bit each
//   18Ch       the timer's count          18Eh  its control word
#pragma once

#include <array>
#include <cstdint>

#include "audio/chips/tonegen14.h"

struct musicgen_state {
    std::array<uint8_t, 3> ports;
    uint8_t keys;
    std::array<uint8_t, tonegen14_channel_count> notes;
    uint32_t note_awaited;
    uint32_t channel;
};
static_assert(sizeof(musicgen_state) == 20);  // saved byte for byte
extern musicgen_state musicgen;

void musicgen_reset();
void musicgen_bind();
void musicgen_restore();  // tells the tone generator what a loaded record holds
void musicgen_event();
[[nodiscard]] bool musicgen_state_is_valid();
