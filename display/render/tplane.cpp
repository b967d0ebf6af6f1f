#include "display/render/tplane.h"

#include <utility>

#include "display/font/font.h"
#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/text_memory.h"
#include "display/render/picture.h"
#include "display/render/text_raster.h"

namespace {

constexpr uint32_t blank_glyph = 0;
constexpr unsigned overhang = 4;  // an underline or a vertical line starts this many pixels into its cell

// ---- Fetching a row

struct glyph {
    uint32_t address;  // of its first line in the font image
    bool stretched;    // each line is shown twice
};

struct text_cell {
    glyph shape;
    uint8_t attribute;
    uint8_t ink;       // the value of a lit pixel
    uint8_t inverted;  // FFh or 0
    bool under_cursor;
};

struct text_row {
    std::array<text_cell, text_columns> cells;
    uint8_t attributes;  // of all cells together
};

bool selects_semigraphics(uint8_t attribute) {
    return (attribute & text_attribute::vertical_line) && (gdc.mode_ff1 & ff1::semigraphics);
}

bool stretches_font() {
    return !(gdc.mode_ff1 & ff1::font_8x16) && !(gdc.display_mode & display_single_font_lines);
}

glyph single_byte_glyph(uint8_t code, uint8_t attribute) {
    const bool semigraphics = selects_semigraphics(attribute);
    const uint32_t set = gdc.mode_ff1 & ff1::font_8x16
                             ? (semigraphics ? font::semigraphics_8x16 : font::ank_8x16)
                             : (semigraphics ? font::semigraphics_8x8 : font::ank_8x8);
    return {set + code * font::glyph_size, stretches_font()};
}

// The semigraphics attribute magnifies the lower half of a double-byte character.
glyph double_byte_glyph(uint32_t address, uint8_t attribute) {
    if (selects_semigraphics(attribute)) return {address + font::glyph_size / 2, true};
    return {address, stretches_font()};
}

// Turns the codes of a row into glyphs, from left to right.
class row_decoder {
public:
    glyph next(uint16_t code, uint8_t attribute) {
        const half previous_half = std::exchange(half_, half::none);
        completes_pair = previous_half == half::left_of_kanji;
        if (completes_pair) {
            previous_.address += font::right_half;
        } else if (high_byte(code) & gdc.kanji_mask) {
            previous_ = double_byte_glyph(double_byte_address(code, previous_half), attribute);
        } else {
            previous_ = single_byte_glyph(low_byte(code), attribute);
        }
        return previous_;
    }

    bool completes_pair = false;  // the last cell was the right half of the character before it

private:
    // The cell after a kanji shows its right half, whatever code it holds. User characters only take turns at
    // left and right, so that any two halves can be put together.
    enum class half { none, left_of_kanji, left_of_user_character };

    uint32_t double_byte_address(uint16_t code, half previous_half) {
        const unsigned row = bit_field(code, 0, 7);
        const uint32_t address = font::kanji(row, high_byte(code));
        if (!font::is_user_row(row)) {
            if (!font::is_half_width_row(row)) half_ = half::left_of_kanji;
            return address;
        }
        text_blink_state.user_characters_shown = true;
        if (previous_half != half::left_of_user_character) {
            half_ = half::left_of_user_character;
            return address;
        }
        completes_pair = address / font::glyph_size == previous_.address / font::glyph_size;
        return address + font::right_half;
    }

    glyph previous_{};
    half half_ = half::none;
};

bool is_visible(uint8_t attribute) {
    const bool blinks = attribute & text_attribute::blink;
    if (blinks) text_blink_state.blink_seen = true;
    return (attribute & text_attribute::shown) && (!blinks || text_blink_state.blink_phase);
}

// In 40 columns every second cell is shown, twice as wide.
void fetch_row(text_row& row, uint32_t row_address, unsigned scale) {
    const auto cursor = gdc.master.get<uint16_t>(gdc_param::csrw);
    row_decoder decoder;
    bool after_cursor = false;
    row.attributes = 0;
    for (unsigned column = 0; column < text_columns / scale; ++column) {
        const uint32_t address = (row_address + column * scale) % text_cell_count;
        const uint8_t attribute = text_attribute_at(address);
        glyph shape = decoder.next(text_code_at(address), attribute);
        if (!is_visible(attribute)) shape.address = blank_glyph;

        const bool at_cursor = text_blink_state.cursor_visible && address == cursor;
        row.cells[column] = {.shape = shape,
                             .attribute = attribute,
                             .ink = lit_text_pixel(text_attribute::colour(attribute)),
                             .inverted = uint8_t(bits_if(attribute & text_attribute::reverse, 0xFF)),
                             .under_cursor = at_cursor || (after_cursor && decoder.completes_pair)};
        row.attributes |= attribute;
        after_cursor = at_cursor;
    }
}

// ---- Drawing a line

// The four bits of a nibble, each twice.
constexpr uint8_t doubled_bits[] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                    0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};

bool is_cursor_line(int line) {
    const int top = bit_field(gdc.master.params[gdc_param::csrform + 1], 0, 5);
    const int bottom = bit_field(gdc.master.params[gdc_param::csrform + 2], 3, 5);
    return line >= top && line <= bottom;
}

template <unsigned Scale>
void draw_glyphs(uint8_t* pixels, std::span<const text_cell> cells, int line) {
    const bool in_glyph = line >= 0 && line < std::min<int>(crtc_regs.cl, font::glyph_size);
    const uint8_t cursor_bits = bits_if(is_cursor_line(line), 0xFF);
    for (const text_cell& cell : cells) {
        // The last 8 x 8 semigraphic glyph, shown unstretched, would read its lower lines past the image.
        const uint32_t at = cell.shape.address + (line >> cell.shape.stretched);
        uint8_t bits = in_glyph && at < font::image_size ? fontrom_image[at] : 0;
        bits ^= cell.inverted ^ (cell.under_cursor * cursor_bits);
        if constexpr (Scale == 1) {
            store_le<uint64_t>(pixels, pixels_of_byte[bits] * cell.ink);
        } else {
            store_le<uint64_t>(pixels, pixels_of_byte[doubled_bits[bits / 16]] * cell.ink);
            store_le<uint64_t>(pixels + 8, pixels_of_byte[doubled_bits[bits % 16]] * cell.ink);
        }
        pixels += 8 * Scale;
    }
}

// An underline reaches into the next cell, and takes that cell's colour there.
void draw_underlines(picture_line& pixels, std::span<const text_cell> cells, unsigned cell_width) {
    for (unsigned x = overhang; x < pixels.size(); ++x) {
        if (cells[(x - overhang) / cell_width].attribute & text_attribute::underline)
            pixels[x] = cells[x / cell_width].ink;
    }
}

void draw_vertical_lines(picture_line& pixels, std::span<const text_cell> cells, unsigned cell_width) {
    for (unsigned x = overhang; x < pixels.size(); x += 8) {
        const text_cell& cell = cells[x / cell_width];
        if (cell.attribute & text_attribute::vertical_line) pixels[x] = cell.ink;
    }
}

template <unsigned Scale>
void draw_line(picture_line& pixels, const text_row& row, int line) {
    const auto cells = std::span(row.cells).first(text_columns / Scale);
    draw_glyphs<Scale>(pixels.data(), cells, line);
    if ((row.attributes & text_attribute::underline) && line + 1 == text_row_end())
        draw_underlines(pixels, cells, 8 * Scale);
    if ((row.attributes & text_attribute::vertical_line) && !(gdc.mode_ff1 & ff1::semigraphics))
        draw_vertical_lines(pixels, cells, 8 * Scale);
}

template <unsigned Scale>
void render_rows(bool redraw_all) {
    text_raster raster;
    text_row row{};
    bool row_is_drawn = false;
    for (unsigned y = display_geometry.text.top; y < display_geometry.text.end; ++y) {
        raster.advance();
        if (raster.starts_row) {
            row_is_drawn = redraw_all || text_row_is_dirty(raster.row_address);
            if (row_is_drawn) fetch_row(row, raster.row_address, Scale);
        }
        if (!row_is_drawn) continue;
        draw_line<Scale>(text_linebuf[y], row, raster.character_line);
        line_dirty[y] |= line_text_changed;
    }
}

}  // namespace

void tplane_render(bool redraw_all) {
    if (redraw_all) text_blink_state.user_characters_shown = false;
    gdc.has_40_columns() ? render_rows<2>(redraw_all) : render_rows<1>(redraw_all);
    tram_dirty = {};
}
