// What the font readers share. A font is pieced together: each file gives the parts that are still missing.
#pragma once

#include <cstdint>
#include <ranges>

#include "display/font/font.h"

enum font_part : uint8_t {
    part_ank_8x8 = 0x01,
    part_ank_low = 0x02,   // 8 x 16, 00h-7Fh
    part_ank_high = 0x04,  // 8 x 16, 80h-FFh
    part_level_1 = 0x08,   // with the rows that are not kanji
    part_level_2 = 0x10,
    part_extension = 0x20,
};

class missing_parts {
public:
    // Whether the part was missing. The caller then supplies it.
    bool claim(font_part part) {
        const bool was_missing = bits_ & part;
        bits_ &= ~part;
        return was_missing;
    }

    bool only_8x8_at_most() const { return (bits_ & ~part_ank_8x8) == 0; }
    bool any_claimed() const { return bits_ != all_parts; }

private:
    static constexpr uint8_t all_parts = 0x3F;
    uint8_t bits_ = all_parts;
};

// Character codes, rows or cells; both ends count.
struct code_range {
    unsigned first;
    unsigned last;

    constexpr bool has(unsigned code) const { return code >= first && code <= last; }
    constexpr auto all() const { return std::views::iota(first, last + 1); }
};

inline constexpr code_range ank_low = {0x00, 0x7F};
inline constexpr code_range ank_high = {0x80, 0xFF};
inline constexpr code_range ank_roman = {0x21, 0x7E};
inline constexpr code_range ank_katakana = {0xA1, 0xDF};
inline constexpr code_range jis_cells = {0x21, 0x7E};
inline constexpr code_range level_1_rows = {0x01, 0x2F};
inline constexpr code_range level_2_rows = {0x30, 0x55};
inline constexpr code_range extension_rows = {0x58, 0x5F};

constexpr uint16_t jis_code(unsigned row, unsigned cell) {
    return make_word(cell, row + 0x20);
}

// Copies `lines` lines, which lie `stride` bytes apart, into the font image.
inline void put_glyph(uint32_t offset, byte_view source, unsigned lines = 16, unsigned stride = 1) {
    for (unsigned line = 0; line < lines; ++line)
        fontrom_image[offset + line] = read_le<uint8_t>(source, line * stride);
}
