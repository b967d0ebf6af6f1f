// Draws single characters with one of the host's fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "support/bytes.h"

struct glyph_image {
    static constexpr uint8_t ink = 64;

    int32_t width;
    int32_t height;
    int32_t advance;
    byte_vector pixels;  // row by row, `ink` or 0
};

inline constexpr unsigned hostfont_bold = 0x01;
inline constexpr unsigned hostfont_proportional = 0x02;
inline constexpr unsigned hostfont_shift_jis = 0x10;  // a font that has kanji is preferred

struct hostfont;
void hostfont_destroy(hostfont* font);

struct hostfont_deleter {
    void operator()(hostfont* font) const { hostfont_destroy(font); }
};
using hostfont_pointer = std::unique_ptr<hostfont, hostfont_deleter>;

// `size` is the height in pixels, 6-128. Without a face, the Gothic one. Null where the host draws no text.
hostfont_pointer hostfont_create(int size, unsigned flags, std::u16string_view face = {});

// The first character of Shift-JIS `text`.
glyph_image hostfont_glyph(hostfont& font, std::string_view text);
