// The drawing of a frame, in two stages. The plane renderers turn what has changed in video memory into lines
// of colour numbers; the lines that changed are then converted into the host's pixels.
#pragma once

#include <cstdint>

#include "display/hardware/changes.h"

extern bool pccore_draw_enabled;      // this frame is not being skipped
extern uint32_t pccore_frames_drawn;  // frames presented; wraps

// Once in every frame, skipped or not.
void pccore_draw_frame();

// Before the processor runs: opens the log of palette changes if this frame is to show them.
void palette_events_begin_frame();

// Converts and presents the changed lines, or all of them. The result is the next `pccore_screen_update`.
uint8_t vdraw_draw(bool redraw_all);

// For the front end: builds the colours anew and presents the whole picture.
uint8_t vdraw_redraw_all();

void display_startup();

// Has the next frame take nothing for granted: after a state has been loaded.
void display_refresh();
