// The picture before it has colours: its size, and a line buffer for each plane with a byte a pixel.
#pragma once

#include <array>
#include <cstdint>

#include "support/bits.h"

inline constexpr unsigned picture_max_width = 640;
inline constexpr unsigned picture_max_height = 480;

using picture_line = std::array<uint8_t, picture_max_width>;
using line_buffer = std::array<picture_line, picture_max_height>;

// Unlit text pixels are 0 and graphics pixels are their colour, so the sum of the two tells what shows.
constexpr uint8_t lit_text_pixel(unsigned colour) {
    return (colour + 1) * 16;
}

alignas(64) extern line_buffer text_linebuf;
alignas(64) extern std::array<line_buffer, 2> grph_linebuf;

// Why each line is to be converted again. The two low bits are the graphics pages' (`plane::changed`).
inline constexpr uint8_t line_text_changed = 0x04;
inline constexpr uint8_t line_stale = 0x80;  // whatever is shown
using line_marks = std::array<uint8_t, picture_max_height>;
extern line_marks line_dirty;

void mark_lines_stale(unsigned count = picture_max_height);

// Eight pixels, the leftmost in the low byte: 1 where the byte has its bit set.
inline constexpr auto pixels_of_byte = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        for (unsigned x = 0; x < 8; ++x) table[byte] |= uint64_t{bit_is_set(byte, 7 - x)} << (8 * x);
    }
    return table;
}();

// The lines that a plane covers. The two controllers need not agree.
struct line_range {
    uint32_t top = 0;
    uint32_t end = 400;

    bool operator==(const line_range&) const = default;
};

struct picture_geometry {
    line_range text;
    line_range graphics;
    uint32_t x_start = 0;
    uint32_t width = picture_max_width;
    uint32_t extend = 0;  // 1: text lies a pixel left of the graphics, as on a real monitor
    uint32_t height = 400;
};
extern picture_geometry display_geometry;

void dispgeom_reset();

// Each follows the controllers, tells the host's screen, and says whether anything has changed.
bool dispgeom_update_height();
bool dispgeom_update_width();
bool dispgeom_update_extend();
