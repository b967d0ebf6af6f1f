// The sound board that is fitted, and with it the built-in speaker, which every machine has.
#pragma once

#include "machine/core/settings.h"

extern soundboard_type soundboard_fitted;

// Resets every generator and sets the board up from its switches. An unknown type means no board.
void soundboard_reset(soundboard_type type);

// Replays the registers into the generators, adds their streams and attaches the ports.
void soundboard_bind();
