// The two joystick connectors of an FM board, read through the PSG's port A. Bit 6 of port B selects one.
//
//   xx------  the board's interrupt jumpers
//   --xx----  buttons 2 and 1           0 while pressed
//   ----xxxx  right, left, down, up
#pragma once

#include <cstdint>

#include "audio/chips/ssg.h"

uint8_t psg_joystick_read(const ssg_state& psg);
