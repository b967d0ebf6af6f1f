// What the key display shows: a keyboard for each FM and PSG channel of the sound board, or for each of the
// 16 MIDI channels. The sound emulation feeds it through the keyview_ calls of machine/core/host.h.
#pragma once

#include "frontend/logic/rect.h"
#include "frontend/windows/logic/key_row.h"

enum class keyview_mode { none, fm, midi };  // none: the window is closed, and nothing is followed

inline constexpr unsigned keyview_max_rows = 16;

// With a black line on the left and one on top.
constexpr extent keyview_size_of(unsigned rows) {
    return {1 + key_row_width, 1 + key_row_height * static_cast<int>(rows)};
}

void keyview_set_mode(keyview_mode mode);  // choosing the present one again releases every key
void keyview_set_palette(const colour_converter& convert);
void keyview_frame(unsigned frames);  // after that many frames have run
extent keyview_size();

// Draws what has changed or, with `force`, everything. False when that was nothing.
bool keyview_draw(const pixel_buffer& buffer, bool force);
