// NEC's ROM bank port, and two that software only probes.
//
//   43Dh  write  10h the ITF's bank, 12h the BIOS
//   439h  write  kept, to no effect
//   51h   read   00h               (the 320 KB floppy interface, with no drive)
//   55h   read   00h and FFh by turns
#pragma once

#include <cstdint>

inline constexpr uint16_t rom_bank_port = 0x43D;
inline constexpr uint8_t rom_bank_itf = 0x10;
inline constexpr uint8_t rom_bank_bios = 0x12;

struct necio_state {
    uint8_t port_439;
};
static_assert(sizeof(necio_state) == 1);  // saved byte for byte
extern necio_state necio;

void necio_select_rom_bank(uint16_t port, uint8_t value);

void necio_reset();
void necio_bind();

void sysstub_reset();
void sysstub_bind();
