// The time that a floppy drive's head takes to move, for the BIOS to wait out, and the noise it makes.
#pragma once

#include <cstdint>

// The head has gone to `cylinder` to transfer `bytes`.
void seeksnd_head_move(unsigned drive, uint8_t cylinder, uint32_t bytes);
bool seeksnd_head_is_busy();

void seeksnd_reset();
void seeksnd_cancel();  // the head is at rest from now on
void seeksnd_busy_end();
