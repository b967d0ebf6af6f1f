/*
 * Decodes the pins written to port 20h into commands and bit transfers. While strobe and clock are
 * low the inputs are sampled, a rising clock shifts, and a rising strobe executes the command.
 * Reading the time fills shift_register, and a shift command then lets the clock step through it,
 * with the current bit in data_out.
 */
#include "machine/board/upd4990.h"

#include <utility>

#include "machine/board/calendar.h"
#include "machine/core/ioport.h"
#include "support/bits.h"
#include "support/bytes.h"

calendar_chip_state upd4990;

namespace {

constexpr uint8_t pin_command = 0x07;
constexpr uint8_t pin_strobe = 0x08;
constexpr uint8_t pin_clock = 0x10;
constexpr uint8_t pin_data_in = 0x20;

enum { command_hold, command_shift, command_set_time, command_read_time, command_serial = 7 };
constexpr uint8_t serial_command_entry = 0x10;

constexpr uint32_t last_bit = 63;  // the lowest bit of the seconds

uint8_t& byte_holding(uint32_t index) {
    return upd4990.shift_register[index / 8];
}

// Index 63 is byte 7 with mask 01h; index 0 is byte 0 with mask 80h.
uint8_t mask_of(uint32_t index) {
    return 0x80 >> index % 8;
}

void output_bit(uint32_t index) {
    upd4990.data_out = (byte_holding(index) & mask_of(index)) != 0;
}

void sample_inputs(uint8_t pins) {
    upd4990.command = pins & pin_command;
    // Serial bits enter at bit 4 and each clock moves them down, so four clocks bring them to bits
    // 0-3. Sending 1, 1, 0, 0 leaves 3, the command to read the time.
    if (upd4990.command == command_serial)
        set_bits(upd4990.serial_command, serial_command_entry, pins & pin_data_in);
    set_bits(byte_holding(upd4990.bit_index), mask_of(upd4990.bit_index), pins & pin_data_in);
}

void shift() {
    if (upd4990.command == command_serial) upd4990.serial_command >>= 1;
    // The register stays still and the index walks down from 63, so bits go out lowest first. It
    // stops at 0, which keeps it inside the register.
    if (upd4990.shifting && upd4990.bit_index > 0) --upd4990.bit_index;
    output_bit(upd4990.bit_index);
}

void execute() {
    switch (upd4990.command == command_serial ? bit_field(upd4990.serial_command, 0, 4) : upd4990.command) {
    case command_hold:
    case command_set_time:  // the time is set through the BIOS, not here
        upd4990.shifting = 0;
        break;
    case command_shift:
        upd4990.shifting = 1;
        upd4990.bit_index = last_bit;
        output_bit(last_bit);
        break;
    case command_read_time:
        upd4990.shifting = 0;
        upd4990.shift_register = {0, 1};
        write_le<calendar_bcd>(upd4990.shift_register, 2, calendar_read_bcd());
        output_bit(last_bit);
        break;
    }
}

void write_pins(uint16_t, uint8_t pins) {
    // The exchange stores the new pins and yields the old ones, leaving the pins that have just
    // gone high.
    const uint8_t rising = pins & ~std::exchange(upd4990.pins, pins);
    if (pins & pin_strobe) {
        if (rising & pin_strobe) execute();
    } else if (!(pins & pin_clock)) {
        sample_inputs(pins);
    } else if (rising & pin_clock) {
        shift();
    }
}

}  // namespace

void upd4990_reset() {
    upd4990 = {};
}

void upd4990_bind() {
    ioport_attach_out_lowdecode(0x20, every_second_port, {write_pins});
}

bool upd4990_state_is_valid() {
    // A larger index would reach past the eight bytes of the register.
    return upd4990.bit_index <= last_bit;
}
