// The software DIP switches. Every byte has odd parity; a write with even parity is ignored.
//
//   841Eh  xxxxxx-p  bank 1          861Eh  pxxxxxxx  bank 3
//   851Eh  xxxpxxxx  bank 2          8E1Eh  p--x----  switch 3-8
//   871Eh  p-x-----  switch 2-5
//          ----xx--  beep volume
#pragma once

#include <cstdint>

constexpr bool dip_port_decodes(uint16_t port) {
    return (port & 0xF0FF) == 0x801E;
}

void dip_port_write(uint16_t port, uint8_t value);
uint8_t dip_port_read(uint16_t port);
