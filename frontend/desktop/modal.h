// Dialogs, message boxes and menus run message loops of their own, during which no frames run. Sound and
// mouse capture pause for them, and the full screen makes room.
#pragma once

#include <string>

#include "frontend/program.h"

// These nest.
void modal_begin();
void modal_end();
bool modal_active();

struct modal_step {
    modal_step() { modal_begin(); }
    modal_step(const modal_step&) = delete;
    ~modal_step() { modal_end(); }
};

// Each is a modal step. `style` and the answer are those of MessageBox.
int message_box(HWND owner, const std::string& text, const std::string& caption, UINT style);
void error_box(HWND owner, const std::string& text, const std::string& caption);
