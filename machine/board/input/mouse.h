// The bus mouse's 8255; IRQ 13, 120 times a second or less.
//
//   7FD9h  port A  x-x-----  left and right button, 0 while pressed
//                  ----xxxx  half a motion counter
//   7FDBh  port B
//   7FDDh  port C  x-------  latch and clear the counters, on 0 to 1
//                  -x------  Y rather than X
//                  --x-----  the high half
//                  ---x----  interrupts off
//                  ----xxxx  read: DIP switches
//   7FDFh  write   mode word, or set or clear a bit of port C
//   BFDBh  write   interrupt rate
#pragma once

#include <array>
#include <cstdint>

using mouse_axes = std::array<int16_t, 2>;  // X, Y

struct mouse_state {
    uint8_t port_a;
    uint8_t port_b;
    uint8_t port_c;
    uint8_t mode;
    uint32_t updated_at;
    uint32_t interrupt_period;
    uint32_t kiloclocks_per_frame;
    mouse_axes delivered;
    mouse_axes undelivered;  // of `sample`, which is handed over bit by bit through the frame
    mouse_axes sample;
    mouse_axes latched;
    uint8_t rate_select;
    uint8_t rapid_toggle;
    uint8_t buttons;
    uint8_t reserved;
};
static_assert(sizeof(mouse_state) == 36);  // saved byte for byte
extern mouse_state mouse;

// Once a frame: takes the host's motion and buttons.
void mouse_frame_sample();

void mouse_reset();
void mouse_bind();
void mouse_interrupt_event();
[[nodiscard]] bool mouse_state_is_valid();
