// INT 18h: the text and graphics screens. The services change the controllers' records directly and leave the
// renderer the marks that port writes would have left. Functions 00h-05h are the keyboard's.
#pragma once

#include <cstdint>

#include "display/hardware/gdc/gdc_draw.h"

void crtbios_service();

// ---- text.cpp

// The height of a text row. Each family has 20 rows, then 25 and, with 480 lines, 30.
enum row_family : uint8_t { rows_200_lines = 0, rows_400_lines = 2, rows_480_lines = 4 };
void crtbios_set_row_shape(row_family family, unsigned choice);

void crtbios_mode_set(uint8_t mode);
inline constexpr uint8_t white_text = 0xE1;  // the attribute of an empty screen
void crtbios_clear_text(uint8_t character, uint8_t attribute);
void crtbios_show_text(bool on);
void crtbios_set_one_area(uint16_t address);
void crtbios_set_areas(uint16_t segment, uint16_t offset, unsigned first, unsigned count);
void crtbios_set_cursor_blink(bool steady);
void crtbios_show_cursor(bool on);
void crtbios_move_cursor(uint16_t address);
void crtbios_set_kanji_access(bool dots);

// ---- glyphs.cpp. A glyph in guest memory is its height and width, in units of 8 dots, and then its lines.

void crtbios_read_font(uint16_t code, uint16_t segment, uint16_t offset);
void crtbios_write_font(uint16_t code, uint16_t segment, uint16_t offset);

// ---- display_mode.cpp

// Bits of a graphics mode.
namespace graphics_mode {
inline constexpr uint8_t second_page = 0x10;
inline constexpr uint8_t monochrome = 0x20;       // the planes are shown in colour all the same
inline constexpr uint8_t upper_200_lines = 0x40;  // the second half of the planes
inline constexpr uint8_t lower_200_lines = 0x80;
inline constexpr uint8_t all_400_lines = 0xC0;
}  // namespace graphics_mode

void crtbios_show_graphics(bool on);
void crtbios_set_graphics_mode(uint8_t mode);
void crtbios_set_palette();
void crtbios_set_drawing_mode(uint8_t sync_mode);

// PC-9821 only
void crtbios_set_display_mode();
void crtbios_get_display_mode();
void crtbios_set_256_colours(uint8_t choice);

// ---- drawing.cpp

void crtbios_draw_figure();
void crtbios_draw_character();

// Where the drawing engine finds a dot of plane 0-3 (B, R, G, E).
constexpr uint32_t drawing_address(unsigned plane, uint32_t x, uint32_t y) {
    constexpr uint32_t plane_words = 0x4000, line_words = 40;
    return (x % 16 << 20) + (plane + 1) % 4 * plane_words + y * line_words + x / 16;
}

// Programs write a line's pattern with its first dot highest; the engine takes the lowest first.
constexpr uint16_t drawing_pattern(uint8_t first_byte, uint8_t second_byte) {
    return make_word(reverse_bits(second_byte), reverse_bits(first_byte));
}
