// The key display's window. What it shows is in logic/keyview.h.
#include <utility>

#include "frontend/main_window/menus.h"
#include "frontend/resources/utility_menus.h"
#include "frontend/windows/logic/keyview.h"
#include "frontend/windows/utility_frame.h"
#include "frontend/windows/utility_windows.h"

namespace {

// Declared ahead because `display` needs its address, while the procedure itself uses `display`.
LRESULT CALLBACK kdispwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

bool kdispwin_paint(const pixel_buffer& buffer, const colour_converter& convert, bool force) {
    // The palette is converted only for a forced paint; other paints reuse the colours set then.
    if (force) keyview_set_palette(convert);
    return keyview_draw(buffer, force);
}

picture_window display({.class_name = "VKZ-KeyDispWin",
                        .title = "Key Display",
                        .procedure = kdispwin_proc,
                        .menu = IDR_KEY_DISPLAY_MENU},
                       kdispwin_paint);

constexpr uint8_t keydmode_fm = 0;
constexpr uint8_t keydmode_midi = 128;
// Kept in the profile as a number. Anything but 128 is treated as FM, so an unexpected value there
// does no more than select FM.
uint8_t keydmode = keydmode_fm;

extent fitted_size;  // of the picture that the window was last sized for

std::vector<profile_key> own_keys() {
    return {profile_number("keydmode", keydmode)};
}

void start_following() {
    keyview_set_mode(keydmode == keydmode_midi ? keyview_mode::midi : keyview_mode::fm);
}

void check_mode_in_menu() {
    // Unchecks the rest of the range as it checks one item, so the two commands must keep adjacent
    // numbers.
    CheckMenuRadioItem(window_get_menu(kdispwin_get()), CMD_KEYS_OF_FM, CMD_KEYS_OF_MIDI,
                       keydmode == keydmode_midi ? CMD_KEYS_OF_MIDI : CMD_KEYS_OF_FM, MF_BYCOMMAND);
}

void choose_mode(uint8_t mode) {
    keydmode = mode;
    settings_changed_flags |= changed::window;
    start_following();
    check_mode_in_menu();
}

// For a close by the user: it also clears the check mark in the menu and marks the settings as
// changed. `kdispwin_destroy` alone does neither.
void close_for_good() {
    menu_check_keydispl(false);
    settings_changed_flags |= changed::window;
    kdispwin_destroy();
}

void kdispwin_context_menu(HWND window, LPARAM position) {
    // Owns the popup until tracking has returned, then destroys it.
    const owned_menu popup(CreatePopupMenu());
    menu_copy_items(popup.get(), window_get_menu(window));
    display.frame.track_context_menu(popup.get(), CMD_KEY_DISPLAY_CLOSE, position);
}

void on_command(unsigned command) {
    switch (command) {
    case CMD_KEY_DISPLAY_CLOSE: return close_for_good();
    case CMD_KEYS_OF_FM: return choose_mode(keydmode_fm);
    case CMD_KEYS_OF_MIDI: return choose_mode(keydmode_midi);
    }
}

LRESULT CALLBACK kdispwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: on_command(LOWORD(wparam)); return 0;
    case WM_RBUTTONDOWN: kdispwin_context_menu(window, lparam); return 0;
    // Answered here in full, because `close_for_good` already destroys the window.
    case WM_CLOSE: close_for_good(); return 0;
    // Stops the key view however the window came to be destroyed, and goes on to the frame's own
    // handling.
    case WM_DESTROY: keyview_set_mode(keyview_mode::none); break;
    }
    return display.handle(window, message) ? 0
                                           : display.frame.handle_as_panel(window, message, wparam, lparam);
}

}  // namespace

void kdispwin_register() {
    display.frame.register_class();
}

void kdispwin_open() {
    if (kdispwin_get()) return;
    // The mode is set before the size is asked for, so that the window is fitted to the view it
    // will show.
    start_following();
    fitted_size = keyview_size();
    if (display.open(fitted_size, keyview_size_of(keyview_max_rows))) return check_mode_in_menu();
    // No window came up, so the key view is stopped here and the menu's check mark is taken back.
    keyview_set_mode(keyview_mode::none);
    close_for_good();
}

void kdispwin_destroy() {
    display.frame.destroy();
}

HWND kdispwin_get() {
    return display.frame.window();
}

void kdispwin_update(unsigned frames) {
    if (!kdispwin_get()) return;
    // A call with 0 frames still counts as one.
    keyview_frame(std::max(frames, 1u));
    // While the window is minimised or maximised `fitted_size` keeps its old value, so the
    // difference remains and the resize happens at the first update after it is restored.
    if (fitted_size != keyview_size() && window_is_restored(kdispwin_get())) {
        fitted_size = keyview_size();
        display.frame.resize(fitted_size);
    }
    display.refresh();
}

void kdispwin_read_profile() {
    // Only the stored mode changes here; the key view takes it up at the next `start_following`.
    display.frame.read_profile(own_keys());
}

void kdispwin_write_profile() {
    display.frame.write_profile(own_keys());
}
