// The ROM bank ports of an EPSON machine, which can load the second bank from the RAM under its ROM.
//
//   43Dh  write  10h the second bank, 12h the BIOS; 02h and 00h the same while enabled
//   43Fh  write  42h enables those, 40h disables them
//   C03h  read   the processor's mode when it was last reset
//   C07h  write  copies between the banks
#pragma once

#include <cstdint>

inline constexpr uint8_t epson_was_protected = 'P';
inline constexpr uint8_t epson_was_real = 'R';

struct epson_state {
    uint8_t status;
    uint8_t bank_flags;
};
static_assert(sizeof(epson_state) == 2);  // saved in front of the banks
extern epson_state epson;

void epson_reset();
void epson_bind();
