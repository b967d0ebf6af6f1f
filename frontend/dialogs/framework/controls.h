// The controls of a dialog, by their numbers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/logic/rect.h"
#include "frontend/win32.h"
#include "support/bytes.h"

// At most `capacity` - 1 bytes, and never half of a character.
std::string control_text(HWND dialog, int id, size_t capacity = MAX_PATH);
void control_set_text(HWND dialog, int id, const std::string& text);

bool control_is_checked(HWND dialog, int id);
void control_set_checked(HWND dialog, int id, bool checked);
void control_enable(HWND dialog, int id, bool enabled);
void control_show(HWND dialog, int id, bool shown);
void control_repaint(HWND dialog, int id);
point control_cursor_position(HWND dialog, int id);  // at the time of the message being handled

// ---- Combo boxes

std::optional<size_t> combo_selection(HWND dialog, int id);
void combo_select(HWND dialog, int id, size_t index);
void dialog_fill_combo_texts(HWND dialog, int id, std::span<const std::string> texts);
void dialog_fill_combo_numbers(HWND dialog, int id, std::span<const uint32_t> numbers);

// "N/C" and the MIDI devices. The one with the stored name is selected, or else "N/C".
void dialog_fill_midi_out_list(HWND dialog, int id, std::string_view stored_name);
void dialog_fill_midi_in_list(HWND dialog, int id, std::string_view stored_name);

// ---- Pictures

// Draws the bytes of a BMP file at the origin, or nothing if they are unusable.
void dialog_draw_picture(HDC dc, byte_view bmp_file_image);
