/*
 * Turns lines of the text and graphics buffers into pixels of a surface. `convert` walks the lines
 * from `context.line`, skips those without a mark, and hands the others to `convert_into`, which
 * picks the formula for the mode, the planes shown and the parity of the line. A formula maps a
 * text and a graphics pixel to an entry of `host_palette`, and a store writes that entry in the
 * surface's format. Both are template parameters, so `scanconv_select` chooses the store once for
 * the whole surface.
 */
#include "display/render/scanconv.h"

#include "display/render/palette.h"

namespace {

namespace entry = palette_entry;

// ---- Stores: how an entry of the palette becomes a pixel

using pixel_store = void (*)(uint8_t* pixel, unsigned index);

// Writes the number of a colour slot, not a colour. The highest entry used here is 178, and 16 +
// 178 = 194 still fits the byte.
void store_8(uint8_t* pixel, unsigned index) {
    *pixel = host_palette_first_slot + index;
}

void store_16(uint8_t* pixel, unsigned index) {
    store_le<uint16_t>(pixel, host_palette.packed[index]);
}

void store_24(uint8_t* pixel, unsigned index) {
    // Takes the three low bytes of 0x00RRGGBB, which on a little-endian host are blue, green and
    // red in this order.
    std::memcpy(pixel, &host_palette.rgb[index], 3);
}

void store_32(uint8_t* pixel, unsigned index) {
    store_le<uint32_t>(pixel, host_palette.rgb[index]);
}

void store_entry(uint8_t* pixel, unsigned index) {
    store_le<uint16_t>(pixel, index);
}

// ---- Formulas: which entry a text pixel over a graphics pixel shows

using pixel_formula = unsigned (*)(unsigned text, unsigned graphics);

unsigned text_over_graphics(unsigned text, unsigned graphics) {
    // Text colour 2 over graphics colour 5 gives 26 + 48 + 5 = 79, one of the sixteen entries of
    // that text colour. Unlit text adds 0 and leaves the graphics colour.
    return entry::graphics + text + graphics;
}

template <unsigned TextRange>
unsigned text_alone(unsigned text, unsigned) {
    // Dividing by 16 turns an unlit pixel into 0, the background, and colour 2, which is 48, into
    // 3.
    return TextRange + text / lit_text_pixel(0);
}

template <unsigned TextRange, unsigned GraphicsRange>
unsigned text_or_graphics(unsigned text, unsigned graphics) {
    // For ranges that lack an entry for each sum of text and graphics, so the choice is made here
    // for every pixel.
    return text ? text_alone<TextRange>(text, 0) : GraphicsRange + graphics;
}

unsigned nothing(unsigned, unsigned) {
    return entry::blank;
}

// ---- Lines

const picture_line& line_of(const line_buffer* lines, unsigned y) {
    // A plane that is not shown reads as a line of zeros, so the formulas need no case for it.
    static constexpr picture_line unlit{};
    return lines ? (*lines)[y] : unlit;
}

struct line_job {
    const screen_surface& surface;
    unsigned y;  // in the surface
    const picture_line& text;
    const picture_line& graphics;
    unsigned extend_range = entry::extend_text;
};

// With an extend column the text lies one pixel to the left: its first pixel has that column to itself, and
// the last graphics pixel, coloured by `LastFormula`, has no text over it.
template <pixel_store Store, pixel_formula Formula, pixel_formula LastFormula = Formula>
void convert_line(const line_job& job) {
    const ptrdiff_t x_step = job.surface.x_step;
    const bool extend = job.surface.extend;
    // The steps have a sign and `y` has none; widening the step first keeps a negative one
    // negative in the product.
    uint8_t* const first = job.surface.first_pixel + ptrdiff_t{job.surface.y_step} * job.y;
    // `width` leaves out the extend column. At 640 with the column, 639 pixels have both planes
    // and one at each end has a single plane, 641 in all.
    const ptrdiff_t overlap = job.surface.width - extend;
    const uint8_t* const text = job.text.data() + extend;
    const uint8_t* const graphics = job.graphics.data();

    uint8_t* const picture = first + extend * x_step;
#pragma GCC unroll 8
    for (ptrdiff_t x = 0; x < overlap; ++x) Store(picture + x * x_step, Formula(text[x], graphics[x]));
    if (extend) {
        Store(first, job.extend_range + text_alone<0>(job.text[0], 0));
        Store(picture + overlap * x_step, LastFormula(0, graphics[overlap]));
    }
}

template <pixel_store Store>
void convert_256_colours(const scanconv_context& context, line_job job) {
    // The job is a copy, so its range can be changed here without touching the caller's.
    if (!context.text || !context.graphics) job.extend_range = entry::extend_text_256;
    context.graphics ? convert_line<Store, text_or_graphics<entry::text_256, entry::graphics_256>>(job)
                     : convert_line<Store, text_alone<entry::text_256>>(job);
}

bool has_200_lines(scan_mode mode) {
    return mode == scan_mode::lines_200 || mode == scan_mode::lines_200_dimmed;
}

bool repeats_line_above(const scanconv_context& context, unsigned y) {
    return y % 2 == 1 && context.mode == scan_mode::lines_200_dimmed && context.graphics;
}

template <pixel_store Store>
void convert_into(const scanconv_context& context, unsigned y, unsigned surface_y) {
    const bool repeats = repeats_line_above(context, y);
    const line_job job{context.surface, surface_y, line_of(context.text, y),
                       line_of(context.graphics, y - repeats)};

    if (is_pc9821 && context.mode == scan_mode::colours_256) {
        convert_256_colours<Store>(context, job);
    } else if (!context.text && !context.graphics) {
        convert_line<Store, nothing>(job);
    } else if (repeats) {
        // Has to come before the general test for odd lines, which is true for these lines as well
        // and would drop their graphics.
        convert_line<Store, text_or_graphics<entry::odd_line_text, entry::dimmed_graphics>>(job);
    } else if (has_200_lines(context.mode) && y % 2 == 1) {
        convert_line<Store, text_alone<entry::odd_line_text>>(job);
    } else if (has_200_lines(context.mode) || context.graphics) {
        convert_line<Store, text_over_graphics>(job);
    } else {
        // Without graphics the last pixel next to an extend column has nothing to show and is left
        // blank.
        convert_line<Store, text_over_graphics, nothing>(job);
    }
}

template <pixel_store Store>
void convert(scanconv_context& context, unsigned end) {
    // The position stays in the context, so a picture can be converted in several calls with a
    // growing `end`.
    for (; context.line < end; ++context.line) {
        const unsigned y = context.line;
        // A repeating line also depends on the line above, whose graphics it shows, so a mark on
        // either is enough.
        if (!context.dirty[y] && !(repeats_line_above(context, y) && context.dirty[y - 1])) continue;
        const unsigned copies = context.mode == scan_mode::doubled ? 2 : 1;
        for (unsigned copy = 0; copy < copies; ++copy) convert_into<Store>(context, y, copies * y + copy);
    }
}

}  // namespace

scan_mode present_scan_mode() {
    if (gdc.is_256_colours()) return scan_mode::colours_256;
    if (gdc.display_mode & display_15khz) return scan_mode::doubled;
    if (!(gdc.mode_ff1 & ff1::lines_200)) return scan_mode::normal;
    return machine_config.skipline ? scan_mode::lines_200_dimmed : scan_mode::lines_200;
}

scanconv_fn scanconv_select(const screen_surface& surface, scan_mode mode) {
    switch (surface.bits_per_pixel) {
    // One byte cannot number the 256 graphics colours on top of the entries before them.
    case 8: return mode == scan_mode::colours_256 ? nullptr : convert<store_8>;
    case 16: return convert<store_16>;
    case 24: return convert<store_24>;
    default: return convert<store_32>;
    }
}

void scanconv_to_entries(scanconv_context& context, unsigned end) {
    // `store_entry` writes two bytes a pixel whatever the surface's depth says, so the steps of
    // the surface must allow for that.
    convert<store_entry>(context, end);
}
