// The soft keyboard's state: the one key that the mouse holds down, and the CAPS and KANA lamps.
#pragma once

#include "frontend/windows/logic/pixel_kit.h"
#include "frontend/windows/logic/softkey_layout.h"

void softkey_press(point where);  // a key that is still held is released first
void softkey_release();

void softkey_show_lamps(uint8_t lamps);  // lamp_caps and lamp_kana
bool softkey_lamps_changed();            // since they were last drawn

// Draws the lamps and, with `force`, the keyboard under them.
void softkey_draw(const pixel_buffer& buffer, const colour_converter& convert, bool force);
