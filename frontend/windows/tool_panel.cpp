/*
 * Creates a skin's child controls, draws the bitmap and the lamps, and handles the controls'
 * focus, keys and dropped files. One slot number ties it together: it indexes the skin's entry,
 * the window handle in controls_ and the frames a lamp has left, and it is the control's number
 * less IDC_TOOL_FIRST. create_controls has to run before lists can be filled; a slot without a
 * control holds null and is passed over. Each control is subclassed, so its messages reach
 * handle_control before its own procedure.
 */
#include "frontend/windows/tool_panel.h"

#include <commctrl.h>
#include <shellapi.h>

#include <utility>

#include "frontend/desktop/drawing.h"
#include "frontend/profile.h"
#include "frontend/program.h"
#include "frontend/resources/utility_menus.h"
#include "support/bits.h"
#include "support/files.h"
#include "support/host/codepage.h"

namespace {

using enum toolwin_control_kind;

toolwin_skin toolwin_load_skin(const std::string& file) {
    return toolwin_read_skin(
        file, [&](std::span<const profile_key> keys) { profile_read_table(file, "ToolWindow", keys); });
}

// Null for a file that is no picture.
gdi_object<HBITMAP> load_bitmap_file(const std::string& file) {
    // LoadImage reads compressed pictures too, but under Wine one whose top row comes first turns out black.
    constexpr size_t longest_file = 64 * megabyte;
    if (auto plain = bitmap_from_file_image(hostfile_load(file, longest_file).value_or(byte_vector{})))
        return plain;
    return gdi_object<HBITMAP>(
        static_cast<HBITMAP>(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
}

HWND create_control(HWND window, const toolwin_control& control, UINT_PTR number) {
    const char* window_class = "STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (control.kind == button) {
        window_class = "BUTTON";
        style |= control.style() == button_of_skin ? BS_OWNERDRAW : BS_PUSHBUTTON;
    } else if (control.kind == list) {
        window_class = "COMBOBOX";
        style |= CBS_DROPDOWNLIST | WS_VSCROLL;
    }
    const auto [x, y] = control.area();
    // The number travels in the menu argument, as Win32 has it for child windows, and comes back
    // in WM_COMMAND and WM_DRAWITEM. Only lists accept dropped files.
    return CreateWindowExA(bits_if(control.kind == list, WS_EX_ACCEPTFILES), window_class, control.text,
                           style, x.start, y.start, x.length(), y.length(), window,
                           reinterpret_cast<HMENU>(number), resource_module, nullptr);
}

// Nothing unless exactly one file was dropped.
std::optional<std::string> take_dropped_file(HDROP drop) {
    constexpr UINT count_query = UINT_MAX;
    // Frees the drop on each way out, also when it is refused.
    const owned_handle<HDROP, DragFinish> owner(drop);
    char path[path_capacity] = "";
    if (DragQueryFileA(drop, count_query, nullptr, 0) != 1 || !DragQueryFileA(drop, 0, path, sizeof(path)))
        return {};
    return path;
}

}  // namespace

// font_ is made from skin_, so skin_ has to stay declared before it.
tool_panel::tool_panel(const std::string& skin_file, drop_handler on_drop)
    : skin_(toolwin_load_skin(skin_file)),
      on_drop_(on_drop),
      font_(fixed_pitch_font(skin_.font_face, skin_.font_size)) {
    if (!skin_.bitmap_file.empty()) bitmap_ = load_bitmap_file(skin_.bitmap_file);
    // Also reached when the skin's own bitmap fails to load; the controls keep the skin's places
    // then.
    if (!bitmap_) bitmap_.reset(LoadBitmapA(resource_module, "VKZTOOL"));
}

// The controls hold a bare pointer to this panel and use font_, so they have to go before the
// members do.
tool_panel::~tool_panel() {
    for (const HWND control : controls_) {
        if (control) DestroyWindow(control);
    }
}

std::optional<extent> tool_panel::size() const {
    return bitmap_size(bitmap_.get());
}

void tool_panel::create_controls(HWND window) {
    for (unsigned slot = 0; slot < slot_count; ++slot) {
        if (!skin_.controls[slot].exists()) continue;
        const HWND control = controls_[slot] =
            create_control(window, skin_.controls[slot], IDC_TOOL_FIRST + slot);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
        SetWindowSubclass(control, control_proc, slot, reinterpret_cast<DWORD_PTR>(this));
    }
    // Starting from the last slot makes slot 0 the first one tried. In the built-in skin the
    // search passes two lamps and ends at slot 2, the first drive's list.
    focus_ = next_focus(slot_count - 1, false);
}

// ---- Drawing

void tool_panel::paint(HDC dc) const {
    bitmap_draw(dc, bitmap_.get());
}

void tool_panel::draw_button(const DRAWITEMSTRUCT& item) const {
    const unsigned slot = item.CtlID - IDC_TOOL_FIRST;
    // A number below IDC_TOOL_FIRST wraps round to a huge slot, so one comparison covers both
    // ends.
    if (slot >= slot_count) return;
    const auto [x, y] = origin_of(skin_.controls[slot].area());
    const int unclipped = SaveDC(item.hDC);
    IntersectClipRect(item.hDC, 0, 0, item.rcItem.right, item.rcItem.bottom);
    // Shifting the bitmap by the button's origin puts what lies under the button at 0, 0: for a
    // button at 370, 7 it is drawn at -370, -7. The clip keeps the rest out.
    bitmap_draw(item.hDC, bitmap_.get(), {-x, -y});
    RestoreDC(item.hDC, unclipped);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// ---- Lists

void tool_panel::fill_list(unsigned drive, const fdd_history& history) const {
    constexpr int text_margins = 6;
    const toolwin_slot slot = drive_slot(slot_fd1_list, drive);
    const HWND combo = controls_[slot];
    if (!combo) return;

    const memory_dc dc(CreateCompatibleDC(nullptr));
    const gdi_selection selection(dc.get(), font_.get());
    const fdd_list shown = fdd_history_list(history, [&](std::string_view text) {
        const std::u16string wide = codepage_decode(codepage::ansi, text);
        SIZE measured{};
        GetTextExtentPoint32W(dc.get(), reinterpret_cast<const wchar_t*>(wide.data()), wide.size(),
                              &measured);
        return measured.cx <= skin_.controls[slot].area().x.length() - text_margins;
    });

    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& line : shown.lines)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (shown.selected) SendMessageA(combo, CB_SETCURSEL, *shown.selected, 0);
}

size_t tool_panel::selected_line(unsigned drive) const {
    const HWND combo = controls_[drive_slot(slot_fd1_list, drive)];
    // CB_ERR is -1 and turns into the largest size_t, past any line.
    return combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
}

// ---- Lamps

void tool_panel::light_lamp(unsigned slot, unsigned frames) {
    const bool was_lit = std::exchange(lit_frames_[slot], frames);
    // Repaints only when the lamp goes on or off: from 20 to 19 nothing changes on screen, from 1
    // to 0 it does.
    if (was_lit != (frames != 0) && controls_[slot]) InvalidateRect(controls_[slot], nullptr, FALSE);
}

// Subtracting the smaller of the two numbers stops at 0 instead of wrapping: 3 frames left, aged
// by 5, give 3 - 3 = 0.
void tool_panel::age_lamps(unsigned frames) {
    for (unsigned slot = 0; slot < slot_count; ++slot)
        light_lamp(slot, lit_frames_[slot] - std::min(lit_frames_[slot], frames));
}

void tool_panel::paint_lamp(unsigned slot) const {
    const uint32_t rgb = lit_frames_[slot] ? skin_.lit_lamp : skin_.dark_lamp;
    // RGB puts red in the lowest byte while the skin's colours have it in the third, so the bytes
    // are passed one by one.
    const gdi_object<HBRUSH> brush(CreateSolidBrush(RGB(byte_at(rgb, 2), byte_at(rgb, 1), byte_at(rgb, 0))));
    const paint_scope painting(controls_[slot]);
    RECT area{};
    GetClientRect(controls_[slot], &area);
    FillRect(painting.dc(), &area, brush.get());
}

// ---- The keyboard, and the controls' other messages

bool tool_panel::takes_focus(unsigned slot) const {
    return controls_[slot] && skin_.controls[slot].kind != lamp;
}

unsigned tool_panel::next_focus(unsigned slot, bool backwards) const {
    for (unsigned tried = 0; tried < slot_count; ++tried) {
        // Adding slot_count - 1 steps back without going below zero: from 0 it leads to 10.
        slot = (slot + (backwards ? slot_count - 1 : 1)) % slot_count;
        if (takes_focus(slot)) break;
    }
    // After a full round without success this is the slot it began with, so take_focus checks it
    // again.
    return slot;
}

void tool_panel::take_focus() const {
    if (takes_focus(focus_)) SetFocus(controls_[focus_]);
}

LRESULT CALLBACK tool_panel::control_proc(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR slot, DWORD_PTR panel) {
    return reinterpret_cast<tool_panel*>(panel)->handle_control(control, slot, message, wparam, lparam);
}

LRESULT tool_panel::handle_control(HWND control, unsigned slot, UINT message, WPARAM wparam, LPARAM lparam) {
    const toolwin_control_kind kind = skin_.controls[slot].kind;
    switch (message) {
    case WM_KEYDOWN:
        if (wparam == VK_TAB) SetFocus(controls_[next_focus(slot, GetKeyState(VK_SHIFT) < 0)]);
        [[fallthrough]];
    case WM_KEYUP:
        // Windows buttons answer to Space, not Enter. The release is translated like the press,
        // because the click comes on release.
        if (wparam == VK_RETURN && kind == button) wparam = VK_SPACE;
        break;
    case WM_SETFOCUS: focus_ = slot; break;
    case WM_DROPFILES:
        if (const auto path = take_dropped_file(reinterpret_cast<HDROP>(wparam)); path && kind == list)
            on_drop_(slot == slot_fd1_list ? 0 : 1, *path);
        return 0;
    case WM_PAINT:
        if (kind != lamp) break;
        paint_lamp(slot);
        return 0;
    }
    return DefSubclassProc(control, message, wparam, lparam);
}
