// The keyboard BIOS: scan codes become key words, (scan code << 8) | character, in a buffer of sixteen.
//
//   INT 18h  AH = 00h  wait for a key and take it      03h  initialise
//                 01h  look at the next key            04h  the state of eight keys
//                 02h  the shift state                 05h  take a key if there is one
#pragma once

void kbbios_init();
void kbbios_irq();  // the scan code is in AL

inline constexpr unsigned kbbios_last_function = 0x05;
void kbbios_service();
