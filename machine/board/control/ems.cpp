/*
 * Shows pages of extended memory in four windows. The guest selects a megabyte, then writes a page
 * number to a window's port; the resulting address is kept in `ems` and mapped at once.
 */
#include "machine/board/control/ems.h"

#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/settings.h"

ems_state ems;

namespace {

constexpr uint16_t first_page_port = 0x8E1;
constexpr uint16_t bank_port = 0x8E9;

void write_page(uint16_t port, uint8_t value) {
    if (ems.bank > ems.megabytes) return;
    const unsigned window = (port - first_page_port) / 2;
    // A page number is 0-63, which keeps the address within the megabyte: bank 2 with 0Ch gives
    // 200000h + 3 * 4000h = 20C000h.
    ems.window_address[window] =
        ems.bank == 0 ? ems_own_address(window) : ems.bank * megabyte + value / 4 * ems_window_size;
    ems_window_map(window, ems.window_address[window]);
}

void write_bank(uint16_t, uint8_t value) {
    // Windows that are already mapped stay as they are until their own port is written.
    ems.bank = bit_field(value, 0, 4);
}

uint8_t read_bank(uint16_t) {
    return ems.bank != 0 && ems.bank <= ems.megabytes ? 0x00 : 0xFF;
}

}  // namespace

void ems_reset() {
    ems = {};
    ems.megabytes = pccore_config.extmem_mb;
    for (unsigned window = 0; window < ems.window_address.size(); ++window)
        ems.window_address[window] = ems_own_address(window);
}

void ems_bind() {
    if (ems.megabytes == 0) return;
    for (unsigned window = 0; window < ems.window_address.size(); ++window) {
        ioport_attach_out(first_page_port + 2 * window, write_page);
        // Maps from the stored addresses, so `ems` must be filled in before this runs.
        ems_window_map(window, ems.window_address[window]);
    }
    ioport_attach_out(bank_port, write_bank);
    ioport_attach_in(bank_port, read_bank);
}
