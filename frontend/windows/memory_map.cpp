// The memory map's window. What it shows is in logic/memmap_view.h.
#include "frontend/windows/logic/memmap_view.h"
#include "frontend/windows/utility_frame.h"
#include "frontend/windows/utility_windows.h"

namespace {

// Declared ahead because view takes its address and its body uses view.
LRESULT CALLBACK mdbgwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The last argument is ignored, as every call draws the map.
bool mdbgwin_paint(const pixel_buffer& buffer, const colour_converter& convert, bool) {
    memmap_view_draw(buffer, convert);
    return true;
}

picture_window view({.class_name = "VKZ-MemDbgWin",
                     .title = "Memory Map",
                     .procedure = mdbgwin_proc,
                     .class_style = 0,
                     .icon = 0},
                    mdbgwin_paint);

LRESULT CALLBACK mdbgwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The picture gets each message first and the frame only what the picture leaves; a message
    // that the picture handles returns 0.
    return view.handle(window, message) ? 0 : view.frame.handle(window, message, wparam, lparam);
}

}  // namespace

void mdbgwin_register() {
    view.frame.register_class();
}

void mdbgwin_open() {
    view.open(memmap_view_size);
}

void mdbgwin_destroy() {
    view.frame.destroy();
}

HWND mdbgwin_get() {
    return view.frame.window();
}

void mdbgwin_update(unsigned) {
    // The window is checked first, so that a closed one skips the test for stale contents.
    if (mdbgwin_get() && memmap_view_is_stale()) view.refresh();
}

void mdbgwin_read_profile() {
    view.frame.read_profile();
}

void mdbgwin_write_profile() {
    view.frame.write_profile();
}
