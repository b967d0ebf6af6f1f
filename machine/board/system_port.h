// 8255 system port.
//
//   31h  read   DIP switch 2
//   33h  read   xxx-----  RS-232C modem lines
//               ----x---  24 kHz display
//               -------x  the calendar chip's data
//   35h  port C, below
//   37h  write  sets (bit 0) or clears bit number (bits 1-3) of port C
#pragma once

#include <cstdint>

inline constexpr uint8_t sysport_c_beep_off = 0x08;
// Bits 0 and 2 enable the RS-232C interrupts (uart.h); 5 and 7 tell the BIOS why the processor was reset.

extern uint8_t sysport_c;  // saved

void system_port_reset();
void system_port_bind();
