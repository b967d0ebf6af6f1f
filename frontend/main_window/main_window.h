// The main window, which shows the emulated screen and takes the keyboard, the mouse and the menus' commands.
#pragma once

#include <string>

// Until the machine's first reset the window shows the start-up picture.
inline bool startup_picture = true;

// Both programs share it unless `vkzwinid` differs, so that only one of them runs at a time.
std::string main_class_name();

// Creates `main_window`, still hidden, with its menus.
[[nodiscard]] bool main_window_create();
