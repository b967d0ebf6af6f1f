/*
 * Draws rectangles, patterns, text and 16-colour pictures, all through put_pixel, the one place
 * that clips to the buffer and writes to it. Positions may therefore lie partly or wholly outside.
 * Pictures are BMP files held in memory: bmp4_draw makes one by letting its caller draw palette
 * indices, and pixel_put_bmp4 reads one through bmp4_parse and converts its palette for the target
 * buffer.
 */
#include "frontend/windows/logic/pixel_kit.h"

#include <algorithm>

#include "support/bits.h"

namespace {

// Copies just x_step bytes of the value, so that a 24-bit pixel leaves its neighbour alone. y_step
// is signed, and negative for a buffer stored from the bottom up.
void put_pixel(const pixel_buffer& buffer, int x, int y, uint32_t colour) {
    if (within(x, 0, buffer.width - 1) && within(y, 0, buffer.height - 1))
        std::copy_n(bytes_of(colour).data(), buffer.x_step,
                    buffer.pixels + y * buffer.y_step + x * buffer.x_step);
}

void for_each_pixel(int width, int height, auto visit) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) visit(x, y);
    }
}

// The left pixel of a pair is the high nibble.
constexpr unsigned nibble_shift(int x) {
    return x % 2 ? 0 : 4;
}

}  // namespace

void pixel_gradient(std::span<uint32_t> out, uint32_t from, uint32_t to) {
    if (out.empty()) return;
    const int last = std::ssize(out) - 1;
    // Leaving out the last entry also keeps a span of one from dividing by zero. A part that goes
    // from 255 to 0 over 16 entries is 255 - 255 * 3 / 15 = 204 at entry 3.
    for (int i = 0; i < last; ++i) {
        for (unsigned part = 0; part < sizeof(uint32_t); ++part) {
            const int start = byte_at(from, part);
            set_byte(out[i], part, start + (byte_at(to, part) - start) * i / last);
        }
    }
    out[last] = to;
}

void pixel_fill_rect(const pixel_buffer& buffer, const rect& area, uint32_t colour) {
    for (int y = area.y.start; y < area.y.end; ++y) {
        for (int x = area.x.start; x < area.x.end; ++x) put_pixel(buffer, x, y, colour);
    }
}

void pixel_put_pattern(const pixel_buffer& buffer, const pixel_pattern& pattern, int x, int y,
                       uint32_t colour) {
    for_each_pixel(pattern.width, pattern.height, [&](int dx, int dy) {
        if (pattern.is_set(dx, dy)) put_pixel(buffer, x + dx, y + dy, colour);
    });
}

int pixel_text_width(std::string_view text, pixel_font font) {
    int width = 0;
    for (const uint8_t code : text) {
        if (const int glyph_width = pixel_glyph(font, code).width) width += glyph_width + 1;
    }
    // No gap follows the last glyph: widths 3 and 5 make 4 + 6 - 1 = 9. Text without glyphs would
    // give -1.
    return std::max(width - 1, 0);
}

void pixel_draw_text(const pixel_buffer& buffer, int x, int y, std::string_view text, uint32_t colour,
                     pixel_font font) {
    // Unsigned, since the katakana codes would be negative in a signed char.
    for (const uint8_t code : text) {
        const pixel_pattern& glyph = pixel_glyph(font, code);
        pixel_put_pattern(buffer, glyph, x, y, colour);
        if (glyph.width) x += glyph.width + 1;
    }
}

uint8_t bmp4_info::index_at(int x, int y) const {
    return bit_field(bitmap.row(y)[x / 2], nibble_shift(x), 4);
}

std::optional<bmp4_info> bmp4_parse(byte_view file) {
    const std::optional<bmp_view> bitmap = bmp_parse(file);
    if (!bitmap || bitmap->info.bits_per_pixel != 4) return {};
    bmp4_info picture{*bitmap, {}};
    // Reads at most 16 entries, whatever the header claims; any beyond its count stay 0. The mask
    // drops the fourth byte.
    for (unsigned i = 0; i < std::min<size_t>(bitmap->info.colours_used, picture.palette.size()); ++i)
        picture.palette[i] = read_le<uint32_t>(bitmap->palette, i * sizeof(uint32_t)) & 0xFFFFFF;
    return picture;
}

void pixel_put_bmp4(const pixel_buffer& buffer, byte_view file, const colour_converter& convert) {
    const std::optional<bmp4_info> picture = bmp4_parse(file);
    if (!picture) return;
    const int width = picture->bitmap.width();
    const int height = picture->bitmap.height();
    if (width > buffer.width || height > buffer.height) return;

    // Converted once, so that the loop over the pixels only looks colours up.
    bmp4_palette colours;
    std::ranges::transform(picture->palette, colours.begin(), convert);
    for_each_pixel(width, height,
                   [&](int x, int y) { put_pixel(buffer, x, y, colours[picture->index_at(x, y)]); });
}

byte_vector bmp4_draw(int width, int height, const bmp4_palette& palette,
                      const std::function<void(const pixel_buffer&)>& draw) {
    byte_vector indices(width * height);
    // One byte for each pixel while drawing, because put_pixel cannot write half a byte.
    draw({indices.data(), width, height, 1, width, 8});

    bmp_info info = bmp_info_header(width, height, 4);
    info.colours_used = palette.size();
    const size_t stride = bmp_row_stride(info);
    byte_vector rows(bmp_image_size(info));  // the bottom one first
    for_each_pixel(width, height, [&](int x, int y) {
        // In a picture of 5 by 3, whose rows take 4 bytes, pixel (3, 0) goes to the low nibble of
        // byte 2 * 4 + 1 = 9.
        rows[(height - 1 - y) * stride + x / 2] |= bit_field(indices[y * width + x], 0, 4) << nibble_shift(x);
    });

    byte_vector file = bmp_headers(info);
    append_le<bmp4_palette>(file, palette);
    append_bytes(file, rows);
    return file;
}
