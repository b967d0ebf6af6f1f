/*
 * Emulates the PCI address and data ports for a single configuration byte. The guest writes an
 * address first; each byte of the data port is then checked against it, and a match reads the
 * register or updates `ram_write_mask`. Dword accesses are split into four such bytes.
 */
#include "machine/board/control/pci.h"

#include "cpu/cpu.h"
#include "machine/core/ioport.h"

namespace {

constexpr uint16_t address_port = 0xCF8;
constexpr uint16_t data_port = 0xCFC;
constexpr unsigned data_port_size = 4;

constexpr uint32_t address_enable = 0x80000000;
constexpr uint32_t address_dword = 0x00FFFFFC;
constexpr uint32_t shadow_register = 0x67;

constexpr uint16_t blocks_da000 = 0x0C00;  // in `ram_write_mask`: by bits 4 and 5 of the register
constexpr uint16_t blocks_dc000 = 0xF000;  // all by bit 7

struct pci_state {
    uint32_t address;
    uint8_t shadow_control;
} pci;

bool selects_shadow_register(uint16_t port) {
    return (pci.address & address_enable) &&
           (pci.address & address_dword) + (port - data_port) == shadow_register;
}

void write_data(uint16_t port, uint8_t value) {
    if (!selects_shadow_register(port)) return;
    pci.shadow_control = value;
    // Bits 4 and 5 move to bits 10 and 11: a value of 90h sets 0400h here and F000h below, and
    // clears 0800h.
    copy_bits(ram_write_mask, blocks_da000, bit_field(value, 4, 2) << 10);
    set_bits(ram_write_mask, blocks_dc000, bit_is_set(value, 7));
}

uint8_t read_data(uint16_t port) {
    return selects_shadow_register(port) ? pci.shadow_control : open_bus;
}

}  // namespace

void pci_write32(uint16_t port, uint32_t value) {
    if (port == address_port) {
        pci.address = value;
        return;
    }
    for (unsigned i = 0; i < data_port_size; ++i) write_data(port + i, byte_at(value, i));
}

uint32_t pci_read32(uint16_t port) {
    if (port == address_port) return pci.address;
    uint32_t value = 0;
    // Bytes other than the register read as open bus, even within the same dword.
    for (unsigned i = 0; i < data_port_size; ++i) set_byte(value, i, read_data(port + i));
    return value;
}

void pci_reset() {
    pci = {};
}

void pci_bind() {
    for (unsigned i = 0; i < data_port_size; ++i) {
        ioport_attach_out(data_port + i, write_data);
        ioport_attach_in(data_port + i, read_data);
    }
}
