/*
 * Runs the windows of the debug utility on the Win32 API. A fixed table of records ties each
 * window handle to a `debug_view`, which holds what is shown and from where; view_proc finds the
 * record and turns messages into calls on that view. Commands, scrolling and the timed refresh end
 * in redraw, which sets the scroll bar and invalidates the window, and the text is made later,
 * when WM_PAINT arrives. debugview_register_class has to run before debugview_open.
 */
#include "frontend/debug/debug_view.h"

#include <array>

#include "cpu/cpu.h"
#include "frontend/debug/logic/view_text.h"
#include "frontend/desktop/drawing.h"
#include "frontend/desktop/placement.h"
#include "frontend/main_loop.h"
#include "frontend/program.h"
#include "frontend/resources/debug_view.h"
#include "frontend/resources/ids.h"
#include "machine/core/host.h"
#include "machine/core/memory.h"
#include "support/strings.h"

namespace {

constexpr char class_name[] = "VKZ-ViewWindow";
constexpr uint32_t refresh_interval_ms = 200;
constexpr int row_height = 16;
constexpr int cell_width = 8;
constexpr COLORREF paper = RGB(0x00, 0x00, 0x40);
constexpr COLORREF ink = RGB(0xFF, 0xFF, 0xFF);

struct view_window {
    HWND handle = nullptr;  // null while the record is free
    bool active = false;
    debug_view view;
};
// A record's place in the array gives its window the number in the title, so the number of a
// closed window can be taken again by a later one.
std::array<view_window, 8> view_windows;

uint32_t last_refresh_ms;

// `value` refers to the register itself, so a menu text or a jump uses what it holds at that
// moment.
constexpr struct {
    UINT command;
    const char* name;
    const uint16_t& value;
} segment_commands[] = {
    {CMD_VIEW_SEG_CS, "CS", guest::cs},
    {CMD_VIEW_SEG_DS, "DS", guest::ds},
    {CMD_VIEW_SEG_ES, "ES", guest::es},
    {CMD_VIEW_SEG_SS, "SS", guest::ss},
};

// Null finds the first free record, which is how debugview_open gets one.
view_window* find_record(HWND handle) {
    const auto found = std::ranges::find(view_windows, handle, &view_window::handle);
    return found == view_windows.end() ? nullptr : &*found;
}

// Worked out anew from all records, since the focus may pass from one debug window to another.
// Callers change `active` first.
void update_run_state() {
    activation_flags.debug_view_active = std::ranges::any_of(view_windows, &view_window::active);
    mainloop_update_run_state();
}

// ---- Showing the view's state

void update_title(const view_window& window) {
    const int number = &window - view_windows.data() + 1;
    const char* const state = window.view.is_locked() ? "Locked" : "Realtime";
    SetWindowTextA(window.handle, str_format("%d.%s - VKZ Debug Utility", number, state).c_str());
}

void update_menu(const debug_view& view, HMENU menu) {
    const auto check = [&](UINT command, bool on) { CheckMenuItem(menu, command, bits_if(on, MF_CHECKED)); };
    // The commands must be consecutive and in the order of `view_mode`; change_view relies on the
    // same subtraction.
    for (UINT command = CMD_VIEW_REGISTERS; command <= CMD_VIEW_SOUND; ++command)
        check(command, command - CMD_VIEW_REGISTERS == static_cast<UINT>(view.mode()));
    check(CMD_VIEW_LOCK, view.is_locked());

    for (const auto& [command, name, value] : segment_commands)
        ModifyMenuA(menu, command, MF_STRING, command, str_format("Seg = &%s [%04x]", name, value).c_str());
}

void redraw(const view_window& window) {
    // Windows hides the bar once a page covers the whole range: the 4 rows of the registers give
    // last = 3, so a page of 4 is enough.
    const auto [last, page, position] = window.view.scroll_bar();
    const SCROLLINFO bar{
        sizeof(bar), SIF_RANGE | SIF_PAGE | SIF_POS, 0, last, static_cast<UINT>(page), position, 0};
    SetScrollInfo(window.handle, SB_VERT, &bar, TRUE);
    // Nothing is erased, because on_paint covers the whole client area and erasing first would
    // flicker.
    InvalidateRect(window.handle, nullptr, FALSE);
}

// ---- Painting

void draw_rows(HDC dc, extent size, const std::vector<std::string>& rows) {
    // Windows knows ＭＳ ゴシック by this name in every language.
    const gdi_object<HFONT> font = fixed_pitch_font("MS Gothic", row_height);
    const gdi_selection selected_font(dc, font.get());
    SetTextColor(dc, ink);
    SetBkColor(dc, paper);
    const RECT all{0, 0, size.x, size.y};
    // An empty string with ETO_OPAQUE only fills the rectangle, which also clears what lies beside
    // and below the text.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, "", 0, nullptr);

    for (int y = 0; const std::string& row : rows) {
        // Given these, the columns hold with a substitute font too.
        const std::vector<INT> advances(row.size(), cell_width);
        ExtTextOutA(dc, 0, y, 0, nullptr, row.data(), row.size(), advances.data());
        y += row_height;
    }
}

void on_paint(view_window& window) {
    const paint_scope paint(window.handle);
    const extent size = size_of(window_client_area(window.handle));
    const bool was_locked = window.view.is_locked();
    // Rounded up so that a row cut off at the bottom is drawn too: a height of 100 gives 7 rows
    // here, while on_size counts 6 to a page.
    const auto rows = debug_view_rows(window.view, round_up(size.y, row_height) / row_height);
    // A view drops its lock when there is no memory for the frozen copy, and the title has to
    // follow.
    if (window.view.is_locked() != was_locked) update_title(window);

    // The picture is built off screen and copied in one go, so it is never seen half drawn. The
    // selection is declared last and so ends first, before the bitmap and the context it uses.
    const memory_dc canvas(CreateCompatibleDC(paint.dc()));
    const gdi_object<HBITMAP> bitmap(CreateCompatibleBitmap(paint.dc(), size.x, size.y));
    const gdi_selection selected_bitmap(canvas.get(), bitmap.get());
    draw_rows(canvas.get(), size, rows);
    BitBlt(paint.dc(), 0, 0, size.x, size.y, canvas.get(), 0, 0, SRCCOPY);
}

// ---- Messages

void change_view(view_window& window, UINT command) {
    debug_view& view = window.view;
    if (within(command, CMD_VIEW_REGISTERS, CMD_VIEW_SOUND))
        view.set_mode(static_cast<view_mode>(command - CMD_VIEW_REGISTERS));
    if (command == CMD_VIEW_LOCK) view.toggle_lock();
    // Dividing by dump_row_bytes makes a segment number of the address; the view multiplies by it
    // again when it reads.
    if (command == CMD_VIEW_SEG_TEXT) view.go_to_segment(mem::text_codes / dump_row_bytes);
    for (const auto& entry : segment_commands) {
        if (command == entry.command) view.go_to_segment(entry.value);
    }
    update_title(window);
    redraw(window);
}

void on_command(view_window& window, UINT command) {
    switch (command) {
    case CMD_VIEW_NEW: return debugview_open();
    // WM_DESTROY is handled before DestroyWindow returns, so by then the record is already free
    // and must not be used.
    case CMD_VIEW_CLOSE: DestroyWindow(window.handle); return;
    case CMD_VIEW_CLOSE_ALL: return debugview_close_all();
    default: return change_view(window, command);
    }
}

void on_scroll(view_window& window, WORD request, WORD thumb) {
    switch (request) {
    case SB_LINEUP: window.view.scroll(scroll_request::line_up); break;
    case SB_LINEDOWN: window.view.scroll(scroll_request::line_down); break;
    case SB_PAGEUP: window.view.scroll(scroll_request::page_up); break;
    case SB_PAGEDOWN: window.view.scroll(scroll_request::page_down); break;
    // The view follows the thumb during the drag, so the final SB_THUMBPOSITION can fall to the
    // default case.
    case SB_THUMBTRACK: window.view.drag_thumb(thumb); break;
    default: return;
    }
    redraw(window);
}

void on_size(view_window& window, int client_height) {
    // Rounds down, so that paging moves by whole visible rows.
    window.view.set_rows_per_page(client_height / row_height);
    redraw(window);
}

void on_activate(view_window& window, bool active) {
    window.active = active;
    update_run_state();
    redraw(window);
}

void on_destroy(view_window& window) {
    // Frees the record and leaves a fresh view for its next user. This comes before the update,
    // which would otherwise still count the window as active.
    window = {};
    update_run_state();
}

bool handle_message(view_window& window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: on_paint(window); break;
    case WM_SIZE: on_size(window, HIWORD(lparam)); break;
    case WM_VSCROLL: on_scroll(window, LOWORD(wparam), HIWORD(wparam)); break;
    // The registers change while the guest runs, so the menu is brought up to date just before it
    // is used.
    case WM_INITMENU: update_menu(window.view, GetMenu(window.handle)); break;
    case WM_COMMAND: on_command(window, LOWORD(wparam)); break;
    case WM_ACTIVATE:
        on_activate(window, LOWORD(wparam) != WA_INACTIVE);
        return false;  // Windows sets the focus
    case WM_DESTROY: on_destroy(window); break;
    default: return false;
    }
    return true;
}

LRESULT CALLBACK view_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    view_window* const window = find_record(handle);
    // Messages that arrive while CreateWindowA is still running, or after WM_DESTROY, find no
    // record and get the default handling.
    if (window && handle_message(*window, message, wparam, lparam)) return 0;
    return DefWindowProcA(handle, message, wparam, lparam);
}

}  // namespace

void debugview_register_class() {
    window_register_class(class_name, view_proc, CS_BYTEALIGNCLIENT | CS_HREDRAW | CS_VREDRAW, IDI_UTILITY,
                          IDR_DEBUG_VIEW_MENU);
}

void debugview_open() {
    view_window* const window = find_record(nullptr);
    if (!window) return;
    window->handle =
        CreateWindowA(class_name, "", WS_OVERLAPPEDWINDOW | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, resource_module, nullptr);
    // A failed creation has stored null, so the record is still free.
    if (!window->handle) return;
    update_title(*window);
    // The record had no handle during creation, so a WM_SIZE sent then did not reach the view. It
    // gets its page size here, before it is first shown.
    on_size(*window, size_of(window_client_area(window->handle)).y);
    ShowWindow(window->handle, SW_SHOWNORMAL);
}

void debugview_close_all() {
    // on_destroy clears records while this loop runs, but the array never moves or shrinks, so the
    // iteration stays valid.
    for (const view_window& window : view_windows) {
        if (window.handle) DestroyWindow(window.handle);
    }
}

void debugview_refresh() {
    const uint32_t now = host_tick_ms();
    // The unsigned difference survives the wrap of the tick count: from FFFFFFF0h to C0h it is
    // D0h, or 208 ms, and a refresh is due.
    if (now - last_refresh_ms < refresh_interval_ms) return;
    last_refresh_ms = now;
    for (view_window& window : view_windows) {
        if (!window.handle || window.view.is_locked()) continue;
        window.view.follow_machine();
        redraw(window);
    }
}
