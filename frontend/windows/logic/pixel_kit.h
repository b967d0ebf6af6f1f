// Drawing, pixel by pixel, at 8, 16, 24 or 32 bits. A colour is a pixel value of the buffer's depth; what
// falls outside the buffer is not drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "frontend/logic/rect.h"
#include "support/formats/bmp.h"

struct pixel_buffer {
    uint8_t* pixels;  // the top-left one
    int32_t width;
    int32_t height;
    int32_t x_step;  // bytes to the pixel on the right
    int32_t y_step;  // bytes to the pixel below
    int32_t bits_per_pixel;
};

// Gives a buffer's pixel value for 0x00RRGGBB.
using colour_converter = std::function<uint32_t(uint32_t rgb)>;

// Blends each of the four bytes on its own. The last entry is `to`.
void pixel_gradient(std::span<uint32_t> out, uint32_t from, uint32_t to);

void pixel_fill_rect(const pixel_buffer& buffer, const rect& area, uint32_t colour);

// ---- Patterns: shapes in one colour

struct pixel_pattern {
    uint8_t width = 0;
    uint8_t height = 0;
    std::array<uint32_t, 16> lines{};  // bit n is column n

    constexpr bool is_set(int x, int y) const { return lines[y] >> x & 1; }
    constexpr void set(int x, int y) { lines[y] |= uint32_t{1} << x; }
};

// From text art whose lines are separated by spaces: pattern_of(".#. ### .#.") is a cross.
constexpr pixel_pattern pattern_of(std::string_view art) {
    pixel_pattern pattern{.height = 1};
    for (const char character : art) {
        if (character == '#') pattern.set(pattern.width, pattern.height - 1);
        pattern.width = character == ' ' ? 0 : pattern.width + 1;
        pattern.height += character == ' ';
    }
    return pattern;
}

void pixel_put_pattern(const pixel_buffer& buffer, const pixel_pattern& pattern, int x, int y,
                       uint32_t colour);

// ---- Text. Glyphs stand one pixel apart; a byte that has none is skipped.

enum class pixel_font {
    small,  // 7 lines, the last for descenders: 20h-7Fh and the half-width katakana at A0h-DFh
    tiny,   // 5 lines, mostly 3 columns: capitals, digits and a few signs
};

const pixel_pattern& pixel_glyph(pixel_font font, uint8_t code);  // empty when there is none
int pixel_text_width(std::string_view text, pixel_font font = pixel_font::small);
void pixel_draw_text(const pixel_buffer& buffer, int x, int y, std::string_view text, uint32_t colour,
                     pixel_font font = pixel_font::small);

// ---- Pictures of 16 colours, kept as the bytes of a BMP file

using bmp4_palette = std::array<uint32_t, 16>;  // 0x00RRGGBB

struct bmp4_info {
    bmp_view bitmap;
    bmp4_palette palette;

    uint8_t index_at(int x, int y) const;
};
std::optional<bmp4_info> bmp4_parse(byte_view file);

// In the top-left corner. Draws nothing unless the whole picture fits.
void pixel_put_bmp4(const pixel_buffer& buffer, byte_view file, const colour_converter& convert);

// Makes such a picture: `draw` gets a buffer filled with 0, whose colours are indices into `palette`.
byte_vector bmp4_draw(int width, int height, const bmp4_palette& palette,
                      const std::function<void(const pixel_buffer&)>& draw);
