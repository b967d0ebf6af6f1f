// A real FM sound card in the host's PCI bus, reached through "pcidebug.dll". It is reset with the machine
// and silenced with the sound stream; the guest's register writes do not go to it.
//
//   100h  bank 0 address     read  x-------  busy, for both banks
//   104h  bank 0 data
//   108h  bank 1 address
//   10Ch  bank 1 data
//   11Ch  control, 32 bits         x-------  0 holds the chip in reset
#pragma once

#include <cstdint>

bool fmcard_init();  // true when the card is ready; without it the others do nothing
void fmcard_reset();
void fmcard_release();

enum class fmcard_output { silent, restored };
void fmcard_mute(fmcard_output output);
