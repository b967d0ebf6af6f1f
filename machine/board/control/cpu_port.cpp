/*
 * Lets the guest reset the processor, open and close the A20 line, and enable NMI through I/O
 * ports. The write handlers act on the processor or on `nmi`, and the read handlers report the
 * same state back. Two of the handlers are bound only on a PC-9821.
 */
#include "machine/board/control/cpu_port.h"

#include "cpu/cpu.h"
#include "machine/board/control/epson.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/settings.h"

nmi_state nmi;

namespace {

constexpr uint8_t a20_command_open = 0x02;
constexpr uint8_t a20_command_close = 0x03;
constexpr uint8_t status_a20_closed = 0x01;
constexpr uint8_t status_nmi_enabled = 0x02;
constexpr uint8_t amd98_present = 0x18;

void request_reset(uint16_t, uint8_t) {
    cpu_set_a20(false);
    cpu_state.reset_request = 1;
    // Recorded here, while the processor is still in the mode it is about to leave; EPSON machines
    // show it at port C03h.
    epson.status = cpu_in_protected_mode() ? epson_was_protected : epson_was_real;
    event_end_slice();
}

void open_a20(uint16_t, uint8_t) {
    cpu_set_a20(true);
}

void write_a20_command(uint16_t, uint8_t value) {
    if (value == a20_command_open || value == a20_command_close) cpu_set_a20(value == a20_command_open);
}

uint8_t read_board_sense(uint16_t) {
    const auto board = static_cast<uint32_t>(pccore_config.sound_board);
    return bits_if(board & static_cast<uint32_t>(soundboard_type::amd98), amd98_present);
}

uint8_t read_a20(uint16_t) {
    // The unused bits read as 1: FEh while A20 is open, FFh while it is closed. At F6h they read
    // as 0.
    return ~bits_if(cpu_a20_is_open(), status_a20_closed);
}

uint8_t read_a20_and_nmi(uint16_t) {
    return bits_if(!cpu_a20_is_open(), status_a20_closed) | bits_if(nmi.enabled, status_nmi_enabled);
}

}  // namespace

void cpu_port_bind() {
    constexpr auto none = nullptr;
    // A handler's place in the list gives its port: F0h, F2h, F4h, F6h and so on.
    ioport_attach_out_lowdecode(
        0xF0, every_second_port,
        {request_reset, open_a20, none, is_pc9821 ? write_a20_command : none, none, none, none, none});
    ioport_attach_in_lowdecode(
        0xF0, every_second_port,
        {read_board_sense, read_a20, none, is_pc9821 ? read_a20_and_nmi : none, none, none, none, none});
}

void nmi_reset() {
    nmi = {};
}

void nmi_bind() {
    // The port carries the choice and the data is ignored: bit 1 is clear in 50h and set in 52h.
    ioport_attach_out_lowdecode(0x50, every_second_port,
                                {[](uint16_t port, uint8_t) { nmi.enabled = bit_is_set(port, 1); }});
}
