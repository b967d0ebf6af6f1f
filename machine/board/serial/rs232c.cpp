/*
 * Connects the shared uart routines to ports 30h and 32h. Its interrupt enables are the low bits
 * of sysport_c, so both command words and system port writes change them. A mode word sets
 * clock_factor, the length of a character in timer counts, and rs232c_step does the work of one
 * character time.
 */
#include "machine/board/serial/rs232c.h"

#include "machine/board/system_port.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "support/bits.h"

rs232c_state rs232c;
constinit comm_link rs232c_link{port_slot::com1};

namespace {

constexpr uint32_t default_clock_factor = 160;  // ten bits, divided by 16
constexpr uint32_t largest_clock_factor = 704;  // eleven bits, divided by 64
constexpr uint8_t command_bits_in_port_c = 0x07;

constexpr uart_channel channel{rs232c_link, rs232c.status, rs232c.received, rs232c.transmit_pending,
                               sysport_c,   irq_rs232c};

// Mode 4Eh has 18 half bits and divides by 16, giving 18 * 16 / 2 = 144. FFh reaches the limit: 22
// * 64 / 2 = 704.
uint32_t clock_factor_of(uint8_t mode) {
    constexpr unsigned dividers[] = {0, 1, 16, 64};
    const unsigned divider = dividers[mode & uart_mode_divider];
    return divider == 0 ? default_clock_factor : uart_half_bits(mode) * divider / 2;
}

void write_data(uint16_t, uint8_t value) {
    uart_write_data(channel, value);
}

void write_control(uint16_t, uint8_t value) {
    switch (rs232c.sequence.accept(value)) {
    case uart_word::mode: rs232c.clock_factor = clock_factor_of(value); break;
    // Bits 0 and 2 of the command land on the receive and transmit interrupt enables.
    case uart_word::command: copy_bits(sysport_c, command_bits_in_port_c, value); break;
    default: break;
    }
}

uint8_t read_data(uint16_t) {
    return uart_read_data(channel);
}

uint8_t read_status(uint16_t) {
    return uart_read_status(channel);
}

}  // namespace

void rs232c_step() {
    uart_step(channel);
}

void rs232c_reset_port() {
    rs232c_link.message(comm_message::reset);
}

void rs232c_reset() {
    rs232c_link.release();
    // Zero makes the sequence start at uart_word::skipped, so the first control byte afterwards is
    // passed over.
    rs232c = {};
    rs232c.status = uart_transmitter_ready | uart_transmitter_empty;
    rs232c.received = 0xFF;
    rs232c.transmit_pending = 1;
    rs232c.clock_factor = default_clock_factor;
}

void rs232c_bind() {
    ioport_attach_out_lowdecode(0x30, every_second_port, {write_data, write_control});
    ioport_attach_in_lowdecode(0x30, every_second_port, {read_data, read_status});
}

bool rs232c_state_is_valid() {
    return rs232c.clock_factor > 0 && rs232c.clock_factor <= largest_clock_factor;
}
