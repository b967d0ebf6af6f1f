/*
 * Switches the ROM bank on two exact codes and answers a few ports that have no device behind
 * them.
 */
#include "machine/board/control/nec_port.h"

#include "cpu/cpu.h"
#include "machine/core/ioport.h"

necio_state necio;

namespace {

uint8_t sysstub_toggle;

uint8_t read_stub_data(uint16_t) {
    return 0;
}

uint8_t read_stub_handshake(uint16_t) {
    // Inverts first and then returns, so the first read after a reset gives 00h.
    return sysstub_toggle = ~sysstub_toggle;
}

}  // namespace

void necio_select_rom_bank(uint16_t, uint8_t value) {
    // Other values leave the bank alone, which EPSON's handler relies on when it passes its own
    // codes through.
    if (value == rom_bank_itf || value == rom_bank_bios) rom_bank = value == rom_bank_itf;
}

void necio_reset() {
    necio = {0xFF};
}

void necio_bind() {
    ioport_attach_out(0x439, [](uint16_t, uint8_t value) { necio.port_439 = value; });
    ioport_attach_out(rom_bank_port, necio_select_rom_bank);
}

void sysstub_reset() {
    sysstub_toggle = 0xFF;
}

void sysstub_bind() {
    ioport_attach_in_all(0x51, 0xF9, {read_stub_data, nullptr, read_stub_handshake, nullptr});
}
