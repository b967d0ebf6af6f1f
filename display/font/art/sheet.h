// Glyphs drawn as text, '#' for ink and '.' for paper. They stand side by side in bands, a space between
// them; a line that starts with a space is a caption.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "support/bits.h"

namespace art {

// A sheet that does not hold exactly `Count` glyphs does not compile.
template <size_t Count, size_t Height>
consteval auto read_sheet(std::string_view text) {
    std::array<std::array<uint8_t, Height>, Count> glyphs{};
    size_t band_start = 0, glyph = 0, x = 0, y = 0;
    bool in_caption = true;
    for (char previous = 0; const char c : text) {
        if (previous == '\n') in_caption = c == ' ';
        previous = c;
        if (in_caption) continue;

        if (c == '#') glyphs.at(glyph).at(y) |= dot_bit(x);
        x = c == '#' || c == '.' ? x + 1 : 0;
        if (c == ' ') ++glyph;
        if (c != '\n') continue;
        y = (y + 1) % Height;
        if (y == 0) band_start = glyph + 1;
        glyph = band_start;
    }
    if (band_start != Count) throw "wrong number of glyphs";
    return glyphs;
}

}  // namespace art
