// The glyphs that the program brings with it. Letters are text art (art/); rules and bars are drawn by code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "support/bits.h"

// A byte a line, bit 7 leftmost. An 8 x 8 glyph fills the first eight.
using glyph = std::array<uint8_t, 16>;

// Single-byte (ANK) characters: JIS X 0201 with the machine's own pictures around it.
glyph builtin_ank_8x8(uint8_t code);
glyph builtin_ank_8x16(uint8_t code);

// Whether the code is one of those pictures (00h-1Fh, 80h-9Fh, E0h-FFh), which no other font has.
constexpr bool ank_is_picture(uint8_t code) {
    return code < 0x20 || (code >= 0x80 && code < 0xA0) || code >= 0xE0;
}

struct wide_glyph {
    glyph left;
    glyph right;

    void set(int x, int y) { (x < 8 ? left : right)[y] |= dot_bit(x); }
    bool operator==(const wide_glyph&) const = default;
};

// The machine's own double-byte rows: 09h Roman, 0Ah katakana and 0Bh rules and brackets, which are half
// width and have no right half, and 0Ch, full-width rules. Nothing for any other character.
std::optional<wide_glyph> builtin_kanji(unsigned row, unsigned cell);
