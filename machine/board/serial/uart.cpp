/*
 * Holds the register behaviour that the serial devices share, working on their own storage through
 * the references in uart_channel. Data written goes straight to the link, while uart_step fetches
 * received bytes and raises the interrupts that are due.
 */
#include "machine/board/serial/uart.h"

#include <utility>

#include "machine/core/pic.h"
#include "support/bits.h"

// For 4Eh: 8 data bits, no parity and one stop bit, so 2 * 8 + 2 = 18.
unsigned uart_half_bits(uint8_t mode) {
    constexpr unsigned stop_half_bits[] = {2, 2, 3, 4};
    const unsigned data_bits = 5 + bit_field(mode, 2, 2);
    const unsigned parity_bits = bit_field(mode, 4, 1);
    return 2 * (data_bits + parity_bits) + stop_half_bits[bit_field(mode, 6, 2)];
}

// Idle bytes advance the sequence too. From a fresh start, 00 00 00 40 4E 37 is taken as skipped,
// mode, command, skipped, mode, command; what follows is ignored until another internal reset.
uart_word uart_sequence::accept(uint8_t byte) {
    constexpr uint8_t internal_reset = 0x40;
    if (byte == 0x00 || byte == 0x02) {
        ++idle_bytes;
    } else if (std::exchange(idle_bytes, 0) >= 3 && byte == internal_reset) {
        next = uart_word::skipped;
    }
    if (next >= uart_word::ignored) return uart_word::ignored;
    return std::exchange(next, static_cast<uart_word>(static_cast<uint32_t>(next) + 1));
}

void uart_write_data(const uart_channel& channel, uint8_t byte) {
    channel.link.write(byte);
    // With the interrupt disabled, it stays owed until uart_step finds it enabled.
    channel.transmit_pending = !(channel.enables & uart_transmit_interrupt);
    if (!channel.transmit_pending) pic_raise_irq(channel.irq);
}

uint8_t uart_read_data(const uart_channel& channel) {
    set_bits(channel.status, uart_receiver_ready, false);
    return channel.received;
}

uint8_t uart_read_status(const uart_channel& channel) {
    return channel.status | bits_if(!(channel.link.status() & comm_status_no_dsr), uart_dsr);
}

void uart_step(const uart_channel& channel) {
    channel.link.open();  // a state load brings back the clock but not the connection
    const bool received = channel.link.read(channel.received);
    set_bits(channel.status, uart_receiver_ready, received);

    // The enable is tested first, so a disabled interrupt does not lose its pending mark.
    const bool transmit_due =
        (channel.enables & uart_transmit_interrupt) && std::exchange(channel.transmit_pending, 0);
    const bool receive_due = (channel.enables & uart_receive_interrupt) && received;
    if (transmit_due || receive_due) pic_raise_irq(channel.irq);
}
