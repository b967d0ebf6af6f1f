// The system board's 8251 serial interface, timed by counter 2 of the interval timer; IRQ 4.
//
//   30h  data
//   32h  write  mode word, then command word     read  status
#pragma once

#include <cstdint>

#include "machine/board/serial/uart.h"

struct rs232c_state {
    uint8_t status;
    uint8_t received;
    uint8_t transmit_pending;
    uint8_t reserved;
    uart_sequence sequence;
    uint32_t clock_factor;  // counts of counter 2 in a character
};
static_assert(sizeof(rs232c_state) == 16);  // saved byte for byte
extern rs232c_state rs232c;
extern comm_link rs232c_link;

void rs232c_step();
void rs232c_reset_port();  // silences what is connected

void rs232c_reset();
void rs232c_bind();
[[nodiscard]] bool rs232c_state_is_valid();
