// Turns the host's keys (Windows virtual-key codes) into PC-98 key codes.
#pragma once

#include <cstdint>

#include "frontend/logic/frontend_config.h"

// `data` is that of the key message; its bit 24 marks an extended key.
void hostkey_down(uint64_t virtual_key, uint64_t data);
void hostkey_up(uint64_t virtual_key, uint64_t data);

// True: Page Up is ROLL UP and Page Down is ROLL DOWN. False: the other way round.
void hostkey_set_rollkey(bool page_up_rolls_up);

void hostkey_set_f12(f12_mode mode);
void hostkey_drop_f12_keys();  // releases whatever F12 may have been holding

// At start-up: settles the kind of keyboard, if the profile has not, by the subtype that Windows reports, and
// applies `xrollkey` and `F12_COPY`.
void hostkey_init(unsigned host_subtype);
