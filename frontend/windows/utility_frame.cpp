/*
 * Runs the window behaviour that the utility windows share, and on top of it a window that shows
 * one painted picture. A window procedure passes its messages to the frame, which records moves,
 * pauses the sound during menus and drags, and forgets its window at WM_DESTROY. The place and the
 * bare state live in the frame and not in the window, so they outlast it and can be written to the
 * profile later. A picture window adds a surface, which is made after the frame's window and
 * released when that window is destroyed.
 */
#include "frontend/windows/utility_frame.h"

#include <utility>

#include "frontend/host/screen.h"
#include "frontend/main_window/menus.h"
#include "frontend/profile.h"
#include "frontend/program.h"
#include "frontend/windows/utility_windows.h"

void utility_frame::register_class() const {
    window_register_class(spec_.class_name, spec_.procedure,
                          CS_BYTEALIGNCLIENT | CS_HREDRAW | CS_VREDRAW | spec_.class_style, spec_.icon,
                          spec_.menu);
}

// The same table serves reading and writing, so both use the same key names. The frame's own three
// keys come before those of the caller.
std::vector<profile_key> utility_frame::with_frame_keys(std::vector<profile_key> own_keys) {
    own_keys.insert(own_keys.begin(), {profile_number("WindposX", left_), profile_number("WindposY", top_),
                                       profile_bool(spec_.bare_key, bare_)});
    return own_keys;
}

void utility_frame::read_profile(std::vector<profile_key> own_keys) {
    profile_read_table(profile_file_name, spec_.title, with_frame_keys(std::move(own_keys)));
}

void utility_frame::write_profile(std::vector<profile_key> own_keys) {
    profile_write_table(profile_file_name, spec_.title, with_frame_keys(std::move(own_keys)));
}

// A window that has no place of its own yet opens below the main window, where it moves along with it.
point utility_frame::opening_place() const {
    // One coordinate still at the default is enough to count as having no place.
    const bool has_place = left_ != default_position && top_ != default_position;
    if (has_place || screen_is_full() || !window_is_restored(main_window))
        return origin_of(window_frame(window_));
    std::vector<rect> others;
    // The window itself may already be in the list, and has to be left out so that it is not
    // stacked below itself.
    for (const utility_window_hooks& utility : utility_windows()) {
        if (const HWND other = utility.get(); other && other != window_)
            others.push_back(window_frame(other));
    }
    return stacked_below(window_frame(main_window), others);
}

// Owned by the main window, it stays in front of it, and is hidden while the main window is minimised.
bool utility_frame::create(extent client_size) {
    // The frame can be measured only around a client area that is not squeezed to nothing.
    constexpr int room_for_frame = 100;
    window_ = CreateWindowA(spec_.class_name, spec_.title, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, left_,
                            top_, client_size.x, client_size.y + room_for_frame, main_window, nullptr,
                            resource_module, nullptr);
    if (!window_) return false;
    // The place is read while the window still stands where CreateWindowA put it. The type is
    // applied before the fit, since a bare window has less frame around the same client area.
    const point origin = opening_place();
    apply_type();
    window_fit_client(window_, client_size, origin);
    return true;
}

void utility_frame::show() const {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    SetForegroundWindow(main_window);
}

void utility_frame::resize(extent client_size) const {
    // The guard has to exist before the size changes, and it lasts until the function returns, so
    // that it spans the whole change.
    const window_reshaping reshaping(window_);
    window_fit_client(window_, client_size);
}

void utility_frame::destroy() const {
    // DestroyWindow sends WM_DESTROY before it returns. Once handle() has seen that, window_ is
    // null and a second call does nothing.
    if (window_) DestroyWindow(window_);
}

void utility_frame::apply_type() const {
    window_set_type(window_, bare_ ? window_type::bare : window_type::normal);
}

LRESULT utility_frame::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: return SendMessageA(main_window, message, wparam, lparam);
    case WM_MOVE: window_store_position(window, left_, top_); break;
    // Menus and drags run a message loop inside Windows, which holds up the emulation. Each
    // suspend needs its resume with the same reason when that loop ends.
    case WM_ENTERMENULOOP: audioout_suspend(spec_.silence); break;
    case WM_EXITMENULOOP: audioout_resume(spec_.silence); break;
    case WM_ENTERSIZEMOVE:
        audioout_suspend(spec_.silence);
        // The group is taken once, at the start of the drag, and stays the same until
        // WM_EXITSIZEMOVE.
        dragged_among_ = window_group_of(window);
        break;
    case WM_MOVING:
        // lparam points to the rectangle that the window is about to take; a change to it changes
        // where the window goes.
        if (dragged_among_) wingroup_moving(*dragged_among_, *reinterpret_cast<RECT*>(lparam));
        return TRUE;
    case WM_EXITSIZEMOVE:
        dragged_among_.reset();
        audioout_resume(spec_.silence);
        break;
    case WM_DESTROY:
        window_menu_slot_destroy(window);
        window_ = nullptr;
        break;
    default: return DefWindowProcA(window, message, wparam, lparam);
    }
    return 0;
}

LRESULT utility_frame::handle_as_panel(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Windows takes this for a press on a caption and starts its own drag, so a window without a
    // caption can still be moved.
    if (message == WM_LBUTTONDOWN && bare_) return SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    if (message != WM_LBUTTONDBLCLK) return handle(window, message, wparam, lparam);

    bare_ = !bare_;
    // Without this flag WinMain might not write the profile at the end, and the new state would be
    // lost.
    settings_changed_flags |= changed::window;
    const window_reshaping reshaping(window);
    apply_type();
    return 0;
}

void utility_frame::track_context_menu(HMENU popup, unsigned close_command, LPARAM position) const {
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, close_command, "&Close");
    menu_track_popup(window_, popup, position);
}

bool picture_window::open(extent client_size, extent surface_size) {
    if (frame.window()) return true;
    if (!frame.create(client_size)) return false;
    // The surface needs a window, so the frame comes first, still hidden. If the surface fails,
    // destroy() leads to WM_DESTROY, which clears the frame's window, and the function answers
    // false.
    surface_ = util_surface_create(frame.window(), surface_size);
    blank_ = true;
    surface_ ? frame.show() : frame.destroy();
    return frame.window();
}

void picture_window::refresh(bool force) {
    // When there is no surface or the lock fails, blank_ stays set, so the next refresh that
    // succeeds still draws everything.
    const std::optional<pixel_buffer> buffer = surface_ ? util_surface_lock(*surface_) : std::nullopt;
    if (!buffer) return;
    force |= std::exchange(blank_, false);
    force |= surface_->surfaces.take_loss();
    const auto convert = [&](uint32_t rgb) { return util_surface_pack_colour(*surface_, rgb); };
    const bool drawn = paint_(*buffer, convert, force);
    // DirectDraw can't copy from a locked surface, so the unlock comes before the present.
    util_surface_unlock(*surface_);
    if (drawn) util_surface_present(*surface_);
}

bool picture_window::handle(HWND window, UINT message) {
    // The answer is still false here, so that the frame gets to see WM_DESTROY as well.
    if (message == WM_DESTROY) surface_.reset();
    if (message != WM_PAINT) return false;
    const paint_scope painting(window);
    // The window has lost some of its contents, so everything is drawn even if the picture has not
    // changed.
    refresh(true);
    return true;
}
