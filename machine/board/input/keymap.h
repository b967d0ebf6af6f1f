// The key map: which PC-98 keys a host key presses. "key.txt" changes it, with lines such as
//
//   COPY = STOP
//   userkey1 = CTRL XFER
#pragma once

#include <cstdint>

#include "support/bytes.h"

// Host keys are numbered by slots. The first 128 are the PC-98 codes themselves; the next 16 press codes
// 70h-7Fh as keys that toggle.
inline constexpr uint8_t slot_first_toggle = 128;
inline constexpr uint8_t slot_user_key1 = 144;
inline constexpr uint8_t slot_user_key2 = 145;

// Sets the default map and reads "key.txt" over it.
void keymap_load();

byte_view keymap_codes(uint8_t slot);
