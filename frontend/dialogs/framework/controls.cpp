/*
 * Wraps the Win32 calls for dialog items so that callers need only the dialog and a control
 * number. Text, check marks, visibility and combo boxes each get thin helpers. The two MIDI list
 * fillers gather device names and share fill_device_list, which adds "N/C" and selects the stored
 * device. Filling a combo box appends without clearing it first, so a second fill would double the
 * entries.
 */
#include "frontend/dialogs/framework/controls.h"

#include <windowsx.h>

#include <vector>

#include "frontend/desktop/drawing.h"
#include "frontend/desktop/placement.h"
#include "frontend/host/ports/midi_port.h"
#include "frontend/host/ports/mt32.h"
#include "support/sjis.h"

namespace {

void combo_append(HWND dialog, int id, const std::string& text) {
    // Inserting at -1 appends and, unlike CB_ADDSTRING, does not sort even in a list with the sort
    // style. Positions therefore keep matching the caller's table.
    SendDlgItemMessageA(dialog, id, CB_INSERTSTRING, -1, reinterpret_cast<LPARAM>(text.c_str()));
}

void fill_device_list(HWND dialog, int id, std::vector<std::string> names, std::string_view stored_name) {
    // Blank names go first, then "N/C" takes position 0. The search below runs on the same vector
    // that filled the list, so the index it finds is also the position in the combo box.
    std::erase(names, "");
    names.insert(names.begin(), "N/C");
    dialog_fill_combo_texts(dialog, id, names);
    const auto stored =
        std::ranges::find_if(names, [&](const auto& name) { return sjis_equal_nocase(name, stored_name); });
    combo_select(dialog, id, stored == names.end() ? 0 : stored - names.begin());
}

}  // namespace

std::string control_text(HWND dialog, int id, size_t capacity) {
    // `capacity` must be at least 1. One byte more than the result may hold is read, so that
    // sjis_cut can see a character that straddles the limit. With a capacity of 10, up to 10 bytes
    // are read and then cut to 9 or fewer.
    std::string text(capacity + 1, '\0');
    text.resize(GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size())));
    return std::string(sjis_cut(text, capacity - 1));
}

void control_set_text(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

bool control_is_checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void control_set_checked(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void control_enable(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled);
}

void control_show(HWND dialog, int id, bool shown) {
    ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
}

void control_repaint(HWND dialog, int id) {
    InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

point control_cursor_position(HWND dialog, int id) {
    // The message position is in screen coordinates, which can be negative on a monitor left of or
    // above the main one. GET_X_LPARAM and GET_Y_LPARAM keep the sign, which LOWORD and HIWORD
    // would lose.
    const DWORD cursor = GetMessagePos();
    const point origin = origin_of(window_client_area(GetDlgItem(dialog, id)));
    return {GET_X_LPARAM(cursor) - origin.x, GET_Y_LPARAM(cursor) - origin.y};
}

std::optional<size_t> combo_selection(HWND dialog, int id) {
    const LRESULT index = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? std::nullopt : std::optional<size_t>(index);
}

void combo_select(HWND dialog, int id, size_t index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, index, 0);
}

void dialog_fill_combo_texts(HWND dialog, int id, std::span<const std::string> texts) {
    for (const std::string& text : texts) combo_append(dialog, id, text);
}

void dialog_fill_combo_numbers(HWND dialog, int id, std::span<const uint32_t> numbers) {
    for (const uint32_t number : numbers) combo_append(dialog, id, std::to_string(number));
}

void dialog_fill_midi_out_list(HWND dialog, int id, std::string_view stored_name) {
    std::vector<std::string> names{midi_name_mapper, midi_name_synth};
    // The MT-32 entry appears only while the emulation is loaded, so the positions of the ports
    // after it can shift. Devices are therefore stored by name.
    if (mt32_is_loaded()) names.push_back(midi_name_mt32);
    std::ranges::move(midiport_output_names(), std::back_inserter(names));
    fill_device_list(dialog, id, std::move(names), stored_name);
}

void dialog_fill_midi_in_list(HWND dialog, int id, std::string_view stored_name) {
    fill_device_list(dialog, id, midiport_input_names(), stored_name);
}

void dialog_draw_picture(HDC dc, byte_view bmp_file_image) {
    bitmap_draw(dc, bitmap_from_file_image(bmp_file_image).get());
}
