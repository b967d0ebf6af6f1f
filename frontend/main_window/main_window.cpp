/*
 * Receives the messages of the main window and passes them on to the screen, the guest's keyboard
 * and mouse, the menus and the mascot. mainwnd_proc offers each message to four handlers in turn;
 * the first to answer true ends the search, and what none of them takes goes to Windows. Between
 * WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, `sizemove_group` holds the windows that belong together.
 * main_window_create registers the class and opens the window, whose WM_CREATE sets the global
 * `main_window` that most of the handlers work with.
 */
#include "frontend/main_window/main_window.h"

#include "display/render/frame.h"
#include "frontend/debug/debug_view.h"
#include "frontend/desktop/drawing.h"
#include "frontend/desktop/modal.h"
#include "frontend/desktop/placement.h"
#include "frontend/host/audioout.h"
#include "frontend/host/mousecap.h"
#include "frontend/host/ports/midi_port.h"
#include "frontend/host/screen.h"
#include "frontend/logic/hostkey.h"
#include "frontend/main_loop.h"
#include "frontend/main_window/commands.h"
#include "frontend/main_window/menus.h"
#include "frontend/main_window/screen_mode.h"
#include "frontend/resources/commands.h"
#include "frontend/resources/ids.h"
#include "frontend/sstp/sstp.h"
#include "frontend/windows/utility_windows.h"
#include "machine/board/input/keystat.h"

namespace {

// The windows that follow the main window, while it is being moved or resized.
std::optional<wingroup> sizemove_group;

// ---- The window's life

void on_create(HWND window) {
    // WM_CREATE arrives while CreateWindowA is still running, so the handle has to be stored here
    // for the calls that follow.
    main_window = window;
    window_set_type(window, frontend_config.windtype);
    sstp_init(window);
}

void on_close() {
    // False too when the mascot asks instead; its answer leads to host_quit through
    // on_sstp_answer.
    if (!confirmed("Exit", sstp_ask_exit)) return;
    debugview_close_all();
    DestroyWindow(main_window);
}

// A minimised window is activated before it is restored, while its middle is still far off the screen.
void follow_activation_with_capture() {
    // For that reason both WM_ACTIVATE and WM_SIZE lead here. During activation the window still
    // counts as iconic and the capture stays released; the WM_SIZE of the restore then lifts the
    // reason.
    const bool is_in_use = !activation_flags.main_window_inactive && !IsIconic(main_window);
    (is_in_use ? mousecap_lift : mousecap_raise)(release_reason::inactive);
}

void on_activate(bool active) {
    // Must come first, because both calls at the end read this flag.
    activation_flags.main_window_inactive = !active;
    if (active) {
        screen_present();
        keystat_release_held_keys();  // their releases went to another window
    }
    follow_activation_with_capture();
    mainloop_update_run_state();
}

void paint_startup_picture(HDC dc) {
    const extent client = size_of(window_client_area(main_window));
    PatBlt(dc, 0, 0, client.x, client.y, BLACKNESS);

    const gdi_object<HBITMAP> bitmap(LoadBitmapA(resource_module, "VKZBMP"));
    const extent size = bitmap_size(bitmap.get()).value_or(extent{});
    // A client area of 640 and a picture of 200 leave 220 on each side. A larger picture gets a
    // negative origin and loses the same amount at both sides.
    bitmap_draw(dc, bitmap.get(), {(client.x - size.x) / 2, (client.y - size.y) / 2});
}

void on_paint() {
    // The paint scope is opened even without a startup picture, and it closes with the `if`,
    // before the guest's screen is redrawn.
    if (const paint_scope paint(main_window); startup_picture) return paint_startup_picture(paint.dc());
    vdraw_redraw_all();
}

// ---- Moving and sizing

void on_enter_sizemove() {
    audioout_suspend(silence_reason::modal);
    mousecap_raise(release_reason::interaction);
    // Taken before the first movement, while the windows still touch each other.
    sizemove_group = window_group_of(main_window);
    screen_sizemove_begin();
}

void on_exit_sizemove() {
    // An exit without an enter is ignored, so that sound and capture are given back only if they
    // were taken.
    if (!sizemove_group) return;
    screen_sizemove_end();
    wingroup_move(*sizemove_group);
    // With the group gone, a later WM_MOVING snaps nothing until the next enter.
    sizemove_group.reset();
    mousecap_lift(release_reason::interaction);
    audioout_resume(silence_reason::modal);
}

void cycle_window_type() {
    window_type& type = frontend_config.windtype;
    type = type == window_type::normal    ? window_type::no_menu
           : type == window_type::no_menu ? window_type::bare
                                          : window_type::normal;
    // Lives until the end of the function and so spans the change of type.
    const window_reshaping reshaping(main_window);
    window_set_type(main_window, type);
    settings_changed_flags |= changed::window;
}

// ---- Menus

void on_enter_menu_loop() {
    // Matched by the modal_end at WM_EXITMENULOOP.
    modal_begin();
    menu_update_checks();
    if (screen_is_full()) DrawMenuBar(main_window);
}

// True when Windows has nothing to add.
bool on_system_command(WPARAM command) {
    constexpr WPARAM command_bits = 0xFFF0;  // Windows keeps details of its own commands in the rest
    // Only the other windows are dealt with here. SC_MINIMIZE is not in our tables, so the result
    // is false and Windows minimises the main window itself.
    if ((command & command_bits) == SC_MINIMIZE) wingroup_minimize(window_group_of(main_window));
    if ((command & command_bits) == SC_RESTORE) {
        for (const utility_window_hooks& utility : utility_windows()) {
            // Shown without activation, so that the main window being restored keeps the focus.
            if (const HWND window = utility.get()) ShowWindow(window, SW_SHOWNOACTIVATE);
        }
    }
    return system_menu_command(LOWORD(command));
}

// Stands in for a hidden menu bar.
void window_popup_menu(LPARAM position) {
    const HMENU hidden = window_hidden_menu(main_window);
    // No hidden menu means that the bar is in view and no popup is needed.
    if (!hidden) return;
    // Done before the copying, so that the popup starts with current check marks.
    menu_update_checks();
    const owned_menu popup(CreatePopupMenu());
    menu_copy_items(popup.get(), hidden);
    menu_track_popup(main_window, popup.get(), position);
}

// ---- Keyboard. F10 belongs to the guest, so F11 opens the menu in its place.

bool is_mouse_key(WPARAM key) {
    return key == VK_F12 && frontend_config.F12_COPY == f12_mode::mouse;
}

void on_key_down(WPARAM key, LPARAM data) {
    if (key == VK_F11) {
        window_show_menu(main_window, true);
        // Windows opens the menu on a press and release of F10, so on_key_up has to pass on the
        // matching release. The bar is shown first to have something to open.
        DefWindowProcA(main_window, WM_SYSKEYDOWN, VK_F10, data);
    } else if (is_mouse_key(key)) {
        menu_command(CMD_MOUSE);
    } else {
        hostkey_down(key, data);
    }
}

void on_key_up(WPARAM key, LPARAM data) {
    if (key == VK_F11) {
        DefWindowProcA(main_window, WM_SYSKEYUP, VK_F10, data);
    } else if (!is_mouse_key(key)) {
        hostkey_up(key, data);
    }
}

void on_system_key_down(WPARAM key, LPARAM data) {
    // F10 also comes as a system key, but without the Alt flag. The shortcuts are then 0 and the
    // key goes to the guest, as does Alt+Enter or Alt+F4 when its shortcut is switched off.
    const uint8_t shortcuts = bits_if(HIWORD(data) & KF_ALTDOWN, frontend_config.shortcut);
    if (key == VK_RETURN && (shortcuts & shortcut_alt_enter)) {
        screen_mode_set_full(!screen_mode.full_screen);
    } else if (key == VK_F4 && (shortcuts & shortcut_alt_f4)) {
        SendMessageA(main_window, WM_CLOSE, 0, 0);
    } else {
        hostkey_down(key, data);
    }
}

// ---- Mouse

void on_mouse_move() {
    POINT cursor;
    // GetCursorPos gives screen coordinates, whereas those in the message are relative to the
    // client area.
    if (screen_is_full() && GetCursorPos(&cursor)) screen_menu_reveal(cursor.y);
}

void on_left_button_down() {
    if (mousecap_button(mouse_left_up, true) || screen_is_full()) return;
    // A bare window has no caption to drag. Reporting the press as one on the caption makes
    // Windows start a move from anywhere in the picture.
    if (frontend_config.windtype == window_type::bare)
        SendMessageA(main_window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void on_right_button_down(LPARAM position) {
    if (!mousecap_button(mouse_right_up, true) && !screen_is_full()) window_popup_menu(position);
}

// ---- The messages. Each of these routines answers false for those that it leaves to others.

bool handle_input(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN: on_key_down(wparam, lparam); break;
    case WM_KEYUP: on_key_up(wparam, lparam); break;
    case WM_SYSKEYDOWN: on_system_key_down(wparam, lparam); break;
    case WM_SYSKEYUP: hostkey_up(wparam, lparam); break;
    case WM_MOUSEMOVE: on_mouse_move(); break;
    case WM_LBUTTONDOWN: on_left_button_down(); break;
    case WM_RBUTTONDOWN: on_right_button_down(lparam); break;
    case WM_MBUTTONDOWN: menu_command(CMD_MOUSE); break;
    // A release that the capture does not want goes on to Windows, unlike the presses above, which
    // count as handled either way.
    case WM_LBUTTONUP: return mousecap_button(mouse_left_up, false);
    case WM_RBUTTONUP: return mousecap_button(mouse_right_up, false);
    case WM_LBUTTONDBLCLK:
        if (!screen_is_full()) cycle_window_type();
        break;
    default: return false;
    }
    return true;
}

bool handle_placement(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_MOVE:
        // The position in full screen is not stored, so the window's own place survives.
        if (!screen_is_full())
            window_store_position(main_window, frontend_config.WindposX, frontend_config.WindposY);
        break;
    case WM_SIZE:
        if (wparam == SIZE_RESTORED) screen_window_restored();
        follow_activation_with_capture();
        break;
    case WM_MOVING:
        if (frontend_config.Win_Snap && sizemove_group)
            wingroup_moving(*sizemove_group, *reinterpret_cast<RECT*>(lparam));
        break;
    case WM_SIZING: screen_sizing(wparam, *reinterpret_cast<RECT*>(lparam)); break;
    case WM_ENTERSIZEMOVE: on_enter_sizemove(); break;
    case WM_EXITSIZEMOVE: on_exit_sizemove(); break;
    default: return false;
    }
    return true;
}

void on_sstp_answer(sstp_answer answer) {
    // Goes straight to host_quit, because going through on_close would ask again.
    if (answer == sstp_answer::exit || answer == sstp_answer::exit_at_once) host_quit();
    if (answer == sstp_answer::reset) reset_machine();
}

bool handle_notification(UINT message, WPARAM wparam, LPARAM lparam) {
    // Holds a device only for the two MIDI messages; for others the value goes unused.
    const auto device = reinterpret_cast<HMIDIIN>(wparam);
    switch (message) {
    case MM_MIM_DATA: midiport_input_data(device, static_cast<uint32_t>(lparam)); break;
    case MM_MIM_LONGDATA: midiport_input_long(device, reinterpret_cast<const MIDIHDR*>(lparam)); break;
    case wm_sstp_answer: on_sstp_answer(static_cast<sstp_answer>(LOWORD(lparam))); break;
    case wm_sstp_socket: sstp_on_socket_event(LOWORD(lparam), HIWORD(lparam)); break;
    default: return false;
    }
    return true;
}

bool handle_window(HWND window, UINT message, WPARAM wparam) {
    switch (message) {
    case WM_CREATE: on_create(window); break;
    case WM_CLOSE: on_close(); break;
    case WM_DESTROY:
        window_menu_slot_destroy(window);
        host_quit();
        break;
    case WM_ACTIVATE: on_activate(LOWORD(wparam) != WA_INACTIVE); return false;  // Windows sets the focus
    case WM_PAINT: on_paint(); break;
    case WM_QUERYNEWPALETTE: screen_select_palette(); break;
    case WM_ENTERMENULOOP: on_enter_menu_loop(); break;
    case WM_EXITMENULOOP: modal_end(); break;
    case WM_COMMAND: menu_command(LOWORD(wparam)); break;
    case WM_SYSCOMMAND: return on_system_command(wparam);
    default: return false;
    }
    return true;
}

LRESULT CALLBACK mainwnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const bool handled = handle_window(window, message, wparam) || handle_input(message, wparam, lparam) ||
                         handle_placement(message, wparam, lparam) ||
                         handle_notification(message, wparam, lparam);
    // For WM_CREATE the 0 also tells Windows to go on with creating the window.
    return handled ? 0 : DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

std::string main_class_name() {
    return std::string(frontend_config.vkzwinid.begin(), frontend_config.vkzwinid.end()) + "-MainWindow";
}

bool main_window_create() {
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which the change of window type
    // depends.
    constexpr UINT class_style = CS_BYTEALIGNCLIENT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    const DWORD style =
        WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | bits_if(frontend_config.thickfrm, WS_THICKFRAME);
    const std::string class_name = main_class_name();
    // Only a provisional size; screen_init_size sets the real one once the menus exist.
    const extent size = picture_request{}.size;
    if (!window_register_class(class_name.c_str(), mainwnd_proc, class_style, IDI_PROGRAM, IDR_MAIN_MENU) ||
        !CreateWindowA(class_name.c_str(), frontend_config.vkztitle.c_str(), style, frontend_config.WindposX,
                       frontend_config.WindposY, size.x, size.y, nullptr, nullptr, resource_module, nullptr))
        return false;

    // Needs `main_window`, which on_create has set by the time CreateWindowA returns.
    sysmenu_build();
    mainmenu_build();
    menu_update_checks();
    screen_init_size();
    return true;
}
