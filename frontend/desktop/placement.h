// Places and sizes of top-level windows, and their menu bars, captions and frames.
#pragma once

#include <span>

#include "frontend/logic/frontend_config.h"
#include "frontend/logic/wingroup.h"
#include "frontend/win32.h"

constexpr rect rect_of(const RECT& area) {
    return {{area.left, area.right}, {area.top, area.bottom}};
}

constexpr RECT win32_rect(const rect& area) {
    return {area.x.start, area.y.start, area.x.end, area.y.end};
}

extent screen_size();
rect window_frame(HWND window);
rect window_client_area(HWND window);  // in screen coordinates
bool window_is_restored(HWND window);  // neither minimised nor maximised
void window_place(HWND window, const rect& frame);
void window_move_into_work_area(HWND window, const rect& frame);

// Gives the window a client area of that size, inside the work area, as near as may be to `origin` or to
// where it is.
void window_fit_client(HWND window, extent size, std::optional<point> origin = {});

// For WM_MOVE: notes where a restored window is, for the profile.
void window_store_position(HWND window, int32_t& left, int32_t& top);

// ---- Families of windows (logic/wingroup.h)

// `reference` may be null. Candidates that are null, minimised or maximised are left out.
wingroup wingroup_build(HWND reference, std::span<const HWND> candidates);

// The main window's family. For a utility window, the other windows as snap targets.
wingroup window_group_of(HWND window);

void wingroup_remember(wingroup& group, HWND window);
void wingroup_moving(wingroup& group, RECT& frame);  // for WM_MOVING
void wingroup_move(wingroup& group);                 // after the reference window has moved or changed size
void wingroup_minimize(const wingroup& group);

// For as long as `window` is changing its size or frame. Afterwards it lies on the edges of the work area
// that it touched before, and the main window's family is together again.
class window_reshaping {
public:
    explicit window_reshaping(HWND window);
    window_reshaping(const window_reshaping&) = delete;
    ~window_reshaping() { wingroup_move(group_); }

private:
    wingroup group_;
};

// ---- Menu bar, caption and frame. A hidden menu bar waits in a slot of its window.

HMENU window_get_menu(HWND window);     // shown or hidden
HMENU window_hidden_menu(HWND window);  // null while it is shown
void window_show_menu(HWND window, bool show);
void window_menu_slot_destroy(HWND window);  // for WM_DESTROY

// These keep the size of the client area.
void window_set_type(HWND window, window_type type);
void window_set_thick_frame(HWND window, bool on);

bool window_has_style(HWND window, DWORD style);
void window_change_style(HWND window, DWORD add, DWORD remove);
