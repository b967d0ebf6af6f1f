// The soft keyboard's window. Its keys are in logic/softkey_layout.h.
#include "frontend/win32.h"

#include <windowsx.h>

#include "frontend/windows/logic/softkey.h"
#include "frontend/windows/utility_frame.h"
#include "frontend/windows/utility_windows.h"

namespace {

LRESULT CALLBACK skbdwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

bool skbdwin_paint(const pixel_buffer& buffer, const colour_converter& convert, bool force) {
    softkey_draw(buffer, convert, force);
    return true;
}

picture_window keyboard({.class_name = "VKZ-SoftKBDWin", .title = "Soft Keyboard", .procedure = skbdwin_proc},
                        skbdwin_paint);

// The mouse is captured while a key is down, so that the key comes up wherever the button does.
LRESULT CALLBACK skbdwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // A quick second click arrives as a double click and must press the key as well.
    case WM_LBUTTONDBLCLK:
        SetCapture(window);
        softkey_press({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
    // ReleaseCapture itself sends WM_CAPTURECHANGED, so softkey_release runs inside it and again
    // after the fall through; it has to tolerate a call with no key down.
    case WM_LBUTTONUP: ReleaseCapture(); [[fallthrough]];
    // Capture can be lost without the button coming up, and a destroyed window gets no button
    // messages, so both must let the key go. The frame still sees these messages.
    case WM_CAPTURECHANGED:
    case WM_DESTROY: softkey_release(); break;
    }
    return keyboard.handle(window, message) ? 0 : keyboard.frame.handle(window, message, wparam, lparam);
}

}  // namespace

void softkey_set_lamps(uint8_t lamps) {
    softkey_show_lamps(lamps);
}

void skbdwin_register() {
    keyboard.frame.register_class();
}

void skbdwin_open() {
    keyboard.open(softkey_picture_size);
}

void skbdwin_destroy() {
    keyboard.frame.destroy();
}

HWND skbdwin_get() {
    return keyboard.frame.window();
}

void skbdwin_update(unsigned) {
    // The lamps are asked about even while the window is closed.
    if (softkey_lamps_changed()) keyboard.refresh();
}

void skbdwin_read_profile() {
    keyboard.frame.read_profile();
}

void skbdwin_write_profile() {
    keyboard.frame.write_profile();
}
