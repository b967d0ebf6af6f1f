#include "frontend/desktop/modal.h"

#include "frontend/host/audioout.h"
#include "frontend/host/screen.h"

namespace {

unsigned depth;

}  // namespace

void modal_begin() {
    if (depth++ != 0) return;
    audioout_suspend(silence_reason::modal);
    screen_begin_dialog();
}

void modal_end() {
    if (depth == 0 || --depth != 0) return;
    screen_end_dialog();
    audioout_resume(silence_reason::modal);
}

bool modal_active() {
    return depth != 0;
}

int message_box(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    const modal_step modal;
    return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

void error_box(HWND owner, const std::string& text, const std::string& caption) {
    message_box(owner, text, caption, MB_OK | MB_ICONERROR);
}
