/*
 * Reads and draws a font as a one-bit picture, with both directions sharing pixel_offset so that a
 * drawn file can be read back. Reading first checks the exact dimensions, then copies the parts
 * nobody has claimed into the font image. Drawing asks the host's font for the characters the
 * machine has and falls back on the built-in glyphs for the others. Bits are inverted on the way
 * in and out, because ink is a set bit in the font image and a clear one in the picture.
 */
#include "display/font/font_bitmap.h"

#include <utility>

#include "display/font/glyphs.h"
#include "support/formats/bmp.h"
#include "support/sjis.h"

namespace {

constexpr int32_t side = 2048;
// 256 bytes, a multiple of four, so the lines of the BMP need no padding.
constexpr uint32_t stride = side / 8;
constexpr uint32_t pixel_bytes = stride * side;
constexpr unsigned ank_band = 0;

// The file has its bottom line first.
constexpr uint32_t pixel_offset(unsigned band, unsigned column, unsigned line) {
    return (side - 1 - (band * 16 + line)) * stride + column;
}

// ---- Which characters the machine has, and in which form

// What JIS X 0208 left empty in 1978, and the rows that are the machine's own or the guest's.
constexpr code_range absent_codes[] = {
    {0x222F, 0x232F}, {0x233A, 0x2340}, {0x235B, 0x2360}, {0x237B, 0x237E}, {0x2474, 0x247E},
    {0x2577, 0x257E}, {0x2639, 0x2640}, {0x2659, 0x267E}, {0x2742, 0x2750}, {0x2772, 0x2C7E},
    {0x2D3F, 0x2D3F}, {0x2D57, 0x2D5E}, {0x2D7D, 0x2F7E}, {0x4F54, 0x4F7E}, {0x7421, 0x787E},
    {0x7C6F, 0x7C70}, {0x7D21, 0x7F7E},
};

// The 1983 edition, which host fonts follow, had these characters change places.
constexpr std::pair<uint16_t, uint16_t> exchanged_codes[] = {
    {0x3646, 0x7421}, {0x4B6A, 0x7422}, {0x4D5A, 0x7423}, {0x596A, 0x7424}, {0x724D, 0x3033},
    {0x7274, 0x3229}, {0x695A, 0x3342}, {0x5978, 0x3349}, {0x635E, 0x3376}, {0x5E75, 0x3443},
    {0x6B5D, 0x3452}, {0x7074, 0x375B}, {0x6268, 0x395C}, {0x6922, 0x3C49}, {0x7057, 0x3F59},
    {0x6C4D, 0x4128}, {0x5464, 0x445B}, {0x626A, 0x4557}, {0x5B6D, 0x456E}, {0x5E39, 0x4573},
    {0x6D6E, 0x4676}, {0x6A24, 0x4768}, {0x5B58, 0x4930}, {0x5056, 0x4B79}, {0x692E, 0x4C79},
    {0x6446, 0x4F36},
};

bool machine_has(uint16_t jis) {
    return std::ranges::none_of(absent_codes, [=](code_range absent) { return absent.has(jis); });
}

// Works in both directions, since subtracting one code of a pair from their sum leaves the other:
// 3646h gives 7421h, and 7421h gives 3646h. Codes in no pair come back unchanged.
uint16_t modern_code(uint16_t jis) {
    for (const auto& [one, other] : exchanged_codes) {
        if (jis == one || jis == other) return one + other - jis;
    }
    return jis;
}

// ---- Drawing

wide_glyph rasterise(hostfont& font, std::string_view character) {
    const glyph_image image = hostfont_glyph(font, character);
    wide_glyph result{};
    // A larger image is cut at 16 x 16 and a smaller one leaves blank space to the right and
    // below. Lines are still found by the image's full width.
    for (int y = 0; y < std::min(image.height, 16); ++y) {
        for (int x = 0; x < std::min(image.width, 16); ++x) {
            if (image.pixels[y * image.width + x]) result.set(x, y);
        }
    }
    return result;
}

glyph draw_ank(hostfont* font, uint8_t code) {
    constexpr uint8_t yen_sign = 0x5C;  // many host fonts have a backslash there
    // Codes outside the letter ranges, and the yen sign, keep their built-in picture even when
    // there is a host font.
    const bool is_letter = (ank_roman.has(code) && code != yen_sign) || ank_katakana.has(code);
    return font && is_letter ? rasterise(*font, std::string(1, static_cast<char>(code))).left
                             : builtin_ank_8x16(code);
}

wide_glyph rasterise_kanji(hostfont& font, uint16_t jis) {
    const uint16_t code = jis_to_sjis(modern_code(jis));
    return rasterise(font,
                     std::string{static_cast<char>(high_byte(code)), static_cast<char>(low_byte(code))});
}

std::optional<wide_glyph> draw_kanji(hostfont* font, unsigned row, unsigned cell) {
    const uint16_t jis = jis_code(row, cell);
    // The machine's own code is tested before it is translated. 3646h passes, though the code it
    // becomes for the host, 7421h, is on the absent list. The result is empty where the built-in
    // set has no such character either.
    return font && machine_has(jis) ? rasterise_kanji(*font, jis) : builtin_kanji(row, cell);
}

}  // namespace

void read_font_bitmap(byte_view file, missing_parts& missing) {
    const auto picture = bmp_parse(file);
    if (!picture) return;
    const bmp_info& info = picture->info;
    // These tests come before any claim, so a rejected file leaves each part to later sources.
    // They also bound the offsets: the largest, 2047 * 256 + 255 = 524287, is the last byte of
    // `pixel_bytes`.
    if (info.width != side || info.height != side || info.bits_per_pixel != 1 ||
        info.image_size != pixel_bytes)
        return;

    const uint8_t* const pixels = picture->pixels.data();
    const auto take = [=](uint32_t offset, unsigned band, unsigned column) {
        for (unsigned line = 0; line < 16; ++line)
            fontrom_image[offset + line] = ~pixels[pixel_offset(band, column, line)];
    };
    for (const auto& [part, codes] : {std::pair{part_ank_low, ank_low}, {part_ank_high, ank_high}}) {
        // Claiming comes first, and a part that is already taken is left as it stands.
        if (!missing.claim(part)) continue;
        for (const unsigned code : codes.all())
            take(font::ank_8x16 + code * font::glyph_size, ank_band, code);
    }
    for (const auto& [part, rows] : {std::pair{part_level_1, level_1_rows},
                                     {part_level_2, level_2_rows},
                                     {part_extension, extension_rows}}) {
        if (!missing.claim(part)) continue;
        for (const unsigned row : rows.all()) {
            // Cell 0 is left out because its band holds the single-byte characters.
            for (const unsigned cell : code_range{0x01, 0x7F}.all()) {
                // A full-width glyph is two bytes wide, so row 10h takes columns 32 and 33.
                take(font::kanji(row, cell), cell, 2 * row);
                take(font::kanji(row, cell) + font::right_half, cell, 2 * row + 1);
            }
        }
    }
}

bool draws_kanji(hostfont& host_font) {
    constexpr uint16_t sun = 0x467C, book = 0x4B5C;  // 日 本
    // Neither code is among the exchanged ones. A font that draws both as blanks fails as well.
    return rasterise_kanji(host_font, sun) != rasterise_kanji(host_font, book);
}

byte_vector draw_font_bitmap(hostfont* host_font) {
    const bmp_info info = bmp_info_header(side, side, 1);
    // Index 0 is black and 1 is white, so filling the pixels with FFh starts from blank paper.
    constexpr uint32_t black_and_white[] = {0x000000, 0xFFFFFF};
    byte_vector file = bmp_headers(info);
    append_bytes(file, bytes_of(black_and_white));
    file.resize(file.size() + pixel_bytes, 0xFF);

    // Taken only after the last resize, which may move the bytes.
    const byte_span pixels = byte_span(file).last(pixel_bytes);
    const auto put = [=](const glyph& lines, unsigned band, unsigned column) {
        for (unsigned line = 0; line < 16; ++line) pixels[pixel_offset(band, column, line)] = ~lines[line];
    };
    for (const unsigned code : code_range{0x00, 0xFF}.all()) put(draw_ank(host_font, code), ank_band, code);
    for (const unsigned row : code_range{level_1_rows.first, extension_rows.last}.all()) {
        for (const unsigned cell : jis_cells.all()) {
            const auto character = draw_kanji(host_font, row, cell);
            // Leaves the place white, as it was filled.
            if (!character) continue;
            put(character->left, cell, 2 * row);
            put(character->right, cell, 2 * row + 1);
        }
    }
    return file;
}
