// Mouse capture: the host's cursor is hidden and held over the main window, and its motion and buttons go to
// the guest. It is on while no reason against it stands.
#pragma once

#include <cstdint>

enum class release_reason {
    setting_off,  // stands from the start
    interaction,  // a move, a dialog, a menu, a change of screen, the shutdown
    inactive,     // or minimised
};

void mousecap_raise(release_reason reason);
void mousecap_lift(release_reason reason);
void mousecap_follow_setting();  // `Mouse_sw`

void mousecap_step();  // before each frame

// `button` is mouse_left_up or mouse_right_up. False when the click is the window's rather than the guest's.
bool mousecap_button(uint8_t button, bool down);
