// As much PCI configuration space as memory managers need (PC-9821): byte 67h of the host bridge, which makes
// DA000h-DFFFFh writable.
//
//   CF8h       dword  address; bit 31 enables the data port
//   CFCh-CFFh  data
#pragma once

#include <cstdint>

constexpr bool pci_decodes(uint16_t port) {
    return port == 0xCF8 || port == 0xCFC;
}
void pci_write32(uint16_t port, uint32_t value);
uint32_t pci_read32(uint16_t port);

void pci_reset();
void pci_bind();
