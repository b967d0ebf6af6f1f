// The screen manager: shows the emulated picture in the main window, scaled or turned, or centred on the full
// screen, and keeps the window fitted to it. The renderer's side is declared in machine/core/host.h.
#pragma once

#include "frontend/logic/screen_geometry.h"
#include "frontend/win32.h"

// At start-up: fits the window to the picture that the machine starts with.
void screen_init_size();

// Nothing stays created when it fails.
[[nodiscard]] bool screen_create(screen_mode_request mode);
void screen_term();

inline bool screen_is_full() {
    return screen_mode_bytes.full_screen;
}

void screen_present();
void screen_select_palette();

int screen_scale();
void screen_set_scale(int eighths);

// The main window has been restored from an icon, as which it could not be fitted.
void screen_window_restored();

// For frontend/desktop/modal.h, which does the nesting.
void screen_begin_dialog();
void screen_end_dialog();

// In full screen the menu bar shows while the cursor is where it would be.
void screen_menu_reveal(int cursor_y);

// Resizing by hand, in whole steps of the scale. The arguments are those of WM_SIZING.
void screen_sizemove_begin();
void screen_sizing(WPARAM edge, RECT& frame);
void screen_sizemove_end();
