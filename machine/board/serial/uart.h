// What the system board's 8251 and the two on the PC-9861K have in common.
#pragma once

#include <cstdint>

#include "machine/core/comm_port.h"

inline constexpr uint8_t uart_transmitter_ready = 0x01;
inline constexpr uint8_t uart_receiver_ready = 0x02;
inline constexpr uint8_t uart_transmitter_empty = 0x04;
inline constexpr uint8_t uart_dsr = 0x80;

// Interrupt enables.
inline constexpr uint8_t uart_receive_interrupt = 0x01;
inline constexpr uint8_t uart_transmit_interrupt = 0x04;

// Bits 0-1 of the mode word: 0 for synchronous, else the clock is divided by 1, 16 or 64.
inline constexpr uint8_t uart_mode_divider = 0x03;

// The length of an asynchronous character in half bits, not counting the start bit.
unsigned uart_half_bits(uint8_t mode);

// What a byte written to the control port is taken for.
enum class uart_word : uint32_t { skipped, mode, command, ignored };

struct uart_sequence {
    uart_word next;
    uint32_t idle_bytes;  // 00h or 02h, in a row; 40h after three of them is the internal reset

    uart_word accept(uint8_t byte);
};

// One channel's registers, wherever its device keeps them.
struct uart_channel {
    comm_link& link;
    uint8_t& status;
    uint8_t& received;
    uint8_t& transmit_pending;  // a transmit interrupt is owed
    const uint8_t& enables;
    unsigned irq;
};

void uart_write_data(const uart_channel& channel, uint8_t byte);
uint8_t uart_read_data(const uart_channel& channel);
uint8_t uart_read_status(const uart_channel& channel);

// Once every character time: takes a byte from the far end and raises what interrupt is due.
void uart_step(const uart_channel& channel);
