#include "frontend/desktop/placement.h"

#include <algorithm>

#include "frontend/program.h"
#include "frontend/windows/utility_windows.h"
#include "machine/core/settings.h"

namespace {

constexpr char hidden_menu_slot[] = "VKZ-HiddenMenu";

rect work_area() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return rect_of(area);
}

HWND window_of(const wingroup_entry& entry) {
    return static_cast<HWND>(entry.window.handle);
}

void return_to_remembered_edges(const wingroup& group) {
    const HWND window = static_cast<HWND>(group.remembered);
    const bool follows = std::ranges::any_of(group.entries, [&](const wingroup_entry& entry) {
        return entry.is_attached() && window_of(entry) == window;
    });
    if (follows || group.remembered_edges == per_axis<attachment>{}) return;
    window_place(window, attach_frame(window_frame(window), group.remembered_edges, work_area()));
}

}  // namespace

extent screen_size() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

rect window_frame(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return rect_of(frame);
}

rect window_client_area(HWND window) {
    RECT area{};
    POINT origin{};
    GetClientRect(window, &area);
    ClientToScreen(window, &origin);
    return rect_moved(rect_of(area), {origin.x, origin.y});
}

bool window_is_restored(HWND window) {
    return !IsIconic(window) && !IsZoomed(window);
}

void window_place(HWND window, const rect& frame) {
    SetWindowPos(window, nullptr, frame.x.start, frame.y.start, frame.x.length(), frame.y.length(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void window_move_into_work_area(HWND window, const rect& frame) {
    window_place(window, keep_in_work_area(frame, work_area()));
}

void window_fit_client(HWND window, extent size, std::optional<point> origin) {
    // Twice, because the new width may make the menu bar wrap.
    for (int pass = 0; pass < 2; ++pass) {
        const rect frame = window_frame(window);
        const rect client = window_client_area(window);
        const extent outer{size.x + frame.x.length() - client.x.length(),
                           size.y + frame.y.length() - client.y.length()};
        const rect wanted = rect_at(origin.value_or(origin_of(frame)), outer);
        window_place(window, keep_on_screen(wanted, work_area(), screen_size()));
    }
}

void window_store_position(HWND window, int32_t& left, int32_t& top) {
    if (!window_is_restored(window)) return;
    const point origin = origin_of(window_frame(window));
    left = origin.x;
    top = origin.y;
    settings_changed_flags |= changed::window;
}

wingroup wingroup_build(HWND reference, std::span<const HWND> candidates) {
    std::vector<placed_window> placed;
    for (const HWND window : candidates) {
        if (window && window != reference && window_is_restored(window))
            placed.push_back({window, window_frame(window)});
    }
    std::optional<placed_window> leader;
    if (reference) leader = {reference, window_frame(reference)};
    return wingroup_build(work_area(), leader, std::move(placed));
}

wingroup window_group_of(HWND window) {
    std::vector<HWND> candidates{main_window};
    for (const utility_window_hooks& utility : utility_windows()) candidates.push_back(utility.get());
    std::erase(candidates, window);
    return wingroup_build(window == main_window ? window : nullptr, candidates);
}

void wingroup_remember(wingroup& group, HWND window) {
    group.remembered = window;
    group.remembered_edges = edges_touched(window_frame(window), work_area());
}

void wingroup_moving(wingroup& group, RECT& frame) {
    rect snapped = rect_of(frame);
    wingroup_snap_frame(group, snapped);
    frame = win32_rect(snapped);
}

void wingroup_move(wingroup& group) {
    if (!group.reference) return;
    return_to_remembered_edges(group);

    // One of the followers may be the window that has changed its size.
    for (wingroup_entry& entry : group.entries) entry.window.frame = window_frame(window_of(entry));
    wingroup_follow(group, window_frame(static_cast<HWND>(group.reference->handle)));
    for (const wingroup_entry& entry : group.entries) {
        if (entry.is_attached()) window_place(window_of(entry), entry.window.frame);
    }
}

void wingroup_minimize(const wingroup& group) {
    for (const wingroup_entry& entry : group.entries) {
        if (entry.is_attached()) CloseWindow(window_of(entry));
    }
}

window_reshaping::window_reshaping(HWND window) : group_(window_group_of(main_window)) {
    wingroup_remember(group_, window);
}

HMENU window_hidden_menu(HWND window) {
    return static_cast<HMENU>(GetPropA(window, hidden_menu_slot));
}

HMENU window_get_menu(HWND window) {
    const HMENU hidden = window_hidden_menu(window);
    return hidden ? hidden : GetMenu(window);
}

void window_show_menu(HWND window, bool show) {
    const bool is_hidden = window_hidden_menu(window);
    if (show && is_hidden) {
        SetMenu(window, static_cast<HMENU>(RemovePropA(window, hidden_menu_slot)));
    } else if (!show && !is_hidden && GetMenu(window)) {
        SetPropA(window, hidden_menu_slot, GetMenu(window));
        SetMenu(window, nullptr);
    }
}

void window_menu_slot_destroy(HWND window) {
    if (const HANDLE menu = RemovePropA(window, hidden_menu_slot)) DestroyMenu(static_cast<HMENU>(menu));
}

void window_set_type(HWND window, window_type type) {
    const extent client = size_of(window_client_area(window));
    window_show_menu(window, type != window_type::no_menu && type != window_type::bare);
    window_change_style(window, bits_if(type != window_type::bare, WS_CAPTION), WS_CAPTION);
    window_fit_client(window, client);
}

void window_set_thick_frame(HWND window, bool on) {
    const extent client = size_of(window_client_area(window));
    window_change_style(window, bits_if(on, WS_THICKFRAME), WS_THICKFRAME);
    window_fit_client(window, client);
}

bool window_has_style(HWND window, DWORD style) {
    return (GetWindowLongA(window, GWL_STYLE) & style) == style;
}

void window_change_style(HWND window, DWORD add, DWORD remove) {
    SetWindowLongA(window, GWL_STYLE, (GetWindowLongA(window, GWL_STYLE) & ~remove) | add);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
