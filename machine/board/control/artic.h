// ARTIC: a free-running 24-bit time stamp at 307.2 kHz.
//
//   5Ch  read   bits 0-7; as a word, 0-15
//   5Dh  read   bits 8-15
//   5Eh  read   bits 8-15; as a word, 8-23
//   5Fh  read   bits 16-23      write  a short wait
#pragma once

#include <cstdint>

struct artic_state {
    uint32_t clock_base;  // when it stood at `counter`, in half processor clocks
    uint32_t counter;
};
static_assert(sizeof(artic_state) == 8);  // saved byte for byte
extern artic_state artic;

constexpr bool artic_decodes(uint16_t port) {
    return port >= 0x5C && port <= 0x5F;
}
uint16_t artic_read16(uint16_t port);

// Once a frame, so that the time since `clock_base` stays small.
void artic_frame_update();

void artic_reset();
void artic_bind();
