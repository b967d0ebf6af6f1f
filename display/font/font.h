// The character generator ROM, built from the user's font files, our own glyphs and the host's kanji font.
//
//   00000h  double-byte characters: cell x 1000h + row x 10h, the right half 800h further
//   80000h  256 single-byte (ANK) glyphs, 8 x 16
//   81000h  256 semigraphic glyphs, 8 x 16
//   82000h  256 cells of 16 bytes: the 8 x 8 ANK glyph, then the 8 x 8 semigraphic one
//
// A row is the first JIS byte less 20h, a cell the second byte. A glyph is a byte a line, bit 7 leftmost.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/core/memory.h"

namespace font {
inline constexpr uint32_t ank_8x16 = 0x80000;
inline constexpr uint32_t semigraphics_8x16 = 0x81000;
inline constexpr uint32_t ank_8x8 = 0x82000;
inline constexpr uint32_t semigraphics_8x8 = 0x82008;
inline constexpr uint32_t image_size = 0x83000;

inline constexpr uint32_t glyph_size = 16;  // from one single-byte code to the next, in all four sets
inline constexpr uint32_t right_half = 0x800;

// Rows of half-width characters, and the full-width rules after them.
inline constexpr unsigned half_roman_row = 0x09;
inline constexpr unsigned half_katakana_row = 0x0A;
inline constexpr unsigned half_rule_row = 0x0B;
inline constexpr unsigned rule_row = 0x0C;
inline constexpr unsigned first_user_row = 0x56;  // this row and the next are the guest's to define

// The offset of a double-byte character's left half.
constexpr uint32_t kanji(unsigned row, unsigned cell) {
    return (cell & 0x7F) * 0x1000 + (row & 0x7F) * glyph_size;
}

// Their characters have a left half only.
constexpr bool is_half_width_row(unsigned row) {
    return row >= half_roman_row && row <= half_rule_row;
}

constexpr bool is_user_row(unsigned row) {
    return (row & 0x7E) == first_user_row;
}
}  // namespace font

inline constexpr std::span<uint8_t, font::image_size> fontrom_image{machine_memory.data() + mem::font_image,
                                                                    font::image_size};

enum class font_type { unknown, bmp, font_rom, pc88, subsys_c, x1, cgrom_dat };

// Told from the file's name alone.
font_type fontrom_file_type(std::string_view path);

// Once, before the first load.
void fontrom_init_semigraphics();

// Rebuilds all but the user-defined characters, and answers whether the file supplied any part of the font.
// Unless `force` is set, a file that supplies nothing changes nothing.
bool fontrom_load(std::string_view path, bool force);
