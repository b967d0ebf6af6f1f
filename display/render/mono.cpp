// Monochrome graphics, which the text and the graphics controller make together.
#include "display/hardware/text_memory.h"
#include "display/render/gplane.h"
#include "display/render/palette.h"
#include "display/render/text_raster.h"
#include "display/render/tplane.h"

namespace {

// The slave's way through its scroll areas. In this mode their lengths count lines of memory.
class graphics_raster {
public:
    graphics_raster() { enter_area(0); }

    // Called once for each displayed line. The offset moves on by a pitch only after
    // `lines_per_row()` calls, so with 2 lines per row two displayed lines show the same bytes,
    // and the area's length goes down by one for both.
    void advance() {
        if (++repeats_ < gdc.slave.lines_per_row()) return;
        repeats_ = 0;
        offset_ += gplane_pitch(gdc.gdc_clock_bits & gdc_clock_5mhz);
        if (--lines_left_ == 0) enter_area((area_ + 1) % gplane_area_count());
    }

    uint32_t offset_of(unsigned column) const { return (offset_ + column) % mem::plane_size; }

private:
    void enter_area(unsigned index) {
        area_ = index;
        // The area's start counts words and `offset_` counts bytes: a start of 100 gives offset
        // 200.
        offset_ = 2 * gdc.slave.scroll_area(index).start;
        lines_left_ = gdc.slave.scroll_area(index).lines();
    }

    uint32_t offset_ = 0;
    unsigned area_ = 0;
    unsigned lines_left_ = 0;
    unsigned repeats_ = 0;
};

// The colour that a lit dot has at each place of a row. A dot that no cell covers stays black.
picture_line colours_of_row(uint32_t row_address) {
    const unsigned scale = gdc.has_40_columns() ? 2 : 1;
    const unsigned shift = display_geometry.extend;
    picture_line colours{};
    for (unsigned x = 0; x + shift < colours.size(); ++x) {
        // With 40 columns a cell is 16 pixels wide and only even columns are read: x = 20 without
        // a shift gives 20 / 16 * 2 = 2. With a shift of 1 and 80 columns, x = 7 already belongs
        // to column 1.
        const unsigned column = (x + shift) / (8 * scale) * scale;
        colours[x] = text_attribute::colour(text_attribute_at((row_address + column) % text_cell_count));
    }
    return colours;
}

bool line_is_dirty(const graphics_raster& graphics, unsigned page) {
    for (unsigned column = 0; column < plane_line_bytes; ++column) {
        if (vram_dirty[graphics.offset_of(column)] & plane::changed(page)) return true;
    }
    return false;
}

void draw_line(picture_line& pixels, const graphics_raster& graphics, unsigned page,
               const picture_line& colours) {
    for (unsigned column = 0; column < plane_line_bytes; ++column)
        store_le<uint64_t>(&pixels[8 * column], gplane_expand(page, graphics.offset_of(column)));
    // The expanded pixel, a graphics colour of 0-15, only serves as an index of the mask: FFh lets
    // the text's colour through, 0 makes the dot black.
    for (unsigned x = 0; x < pixels.size(); ++x) pixels[x] = mono_mask[pixels[x]] & colours[x];
}

}  // namespace

void tplane_render_mono(unsigned page, bool redraw_all) {
    const picture_geometry& geometry = display_geometry;
    text_raster text;
    graphics_raster graphics;
    // Where the graphics begin above the text, their raster first passes those lines, so that both
    // meet at the text's first line.
    for (unsigned y = geometry.graphics.top; y < geometry.text.top; ++y) graphics.advance();

    picture_line colours{};
    bool row_changed = false;
    for (unsigned y = geometry.text.top; y < std::min(geometry.text.end, geometry.graphics.end); ++y) {
        text.advance();
        if (text.starts_row) {
            colours = colours_of_row(text.row_address);
            // Holds for all lines of the row, as a changed cell can recolour each of them. The
            // first `advance()` always starts a row, so this is set before it is used.
            row_changed = redraw_all || text_row_is_dirty(text.row_address);
        }
        if (y >= geometry.graphics.top && (row_changed || line_is_dirty(graphics, page))) {
            draw_line(grph_linebuf[page][y], graphics, page, colours);
            line_dirty[y] |= plane::changed(page);
        }
        graphics.advance();
    }
    // Only after the last line: several lines may read the same bytes, and a mark cleared early
    // would hide the change from the later ones.
    gplane_clear_marks(plane::changed(page));
}
