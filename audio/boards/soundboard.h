// The sound board that is fitted, and with it the built-in speaker, which every machine has.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "machine/core/settings.h"

extern soundboard_type soundboard_fitted;

// Whether one of these boards is fitted, on its own or as part of a combination.
inline bool soundboard_includes(std::initializer_list<soundboard_type> boards) {
    return std::ranges::any_of(boards, [](soundboard_type board) {
        return static_cast<uint32_t>(board) & static_cast<uint32_t>(soundboard_fitted);
    });
}

// Resets every generator and sets the board up from its switches. An unknown type means no board.
void soundboard_reset(soundboard_type type);

// Replays the registers into the generators, adds their streams and attaches the ports.
void soundboard_bind();
