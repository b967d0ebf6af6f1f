// The board on which the cases were recorded has no devices and no BIOS. These take the place of the
// machine's own routines when the test is linked.
#include "machine/core/ioport.h"
#include "machine/core/wiring.h"

uint8_t ioport_in8(uint16_t) {
    return 0xFF;
}

uint16_t ioport_in16(uint16_t) {
    return 0xFFFF;
}

void ioport_out8(uint16_t, uint8_t) {}
void ioport_out16(uint16_t, uint16_t) {}
void bios_trap(uint32_t) {}
