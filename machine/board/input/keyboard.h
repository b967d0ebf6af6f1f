// The 8251 through which the keyboard talks to the system board, at 1,920 bytes a second; IRQ 1.
//
//   41h  data
//   43h  write  -------x  transmit enable     read  ------x-  a byte is waiting
//               ----x---  reset, on 1 to 0          ---x----  overrun
//               ---x----  clear the errors
#pragma once

#include <cstdint>

// Answers to commands overtake key codes; these two also drop the answers in front of them.
inline constexpr uint8_t keyboard_ack = 0xFA;
inline constexpr uint8_t keyboard_nak = 0xFC;

void keyboard_send_key(uint8_t code);
void keyboard_send_response(uint8_t byte);

void keyboard_reset();
void keyboard_bind();
void keyboard_byte_event();
