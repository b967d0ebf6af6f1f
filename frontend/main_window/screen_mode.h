// The choice between window and full screen, the rotation, and the depth that real palettes need.
#pragma once

#include "frontend/logic/screen_geometry.h"

// As the user has asked for it. What does not apply to the present screen is kept for later.
inline screen_mode_request screen_mode;

// At start-up: tries the other of window and full screen too.
[[nodiscard]] bool screen_mode_start(bool full_screen);

// Falls back on the previous mode, and ends the program if that fails as well.
void screen_mode_change(screen_mode_request wanted);

void screen_mode_set_full(bool full_screen);
void screen_mode_set_rotation(screen_rotation rotation);
void screen_mode_follow_real_palettes();  // `Real_Pal`
