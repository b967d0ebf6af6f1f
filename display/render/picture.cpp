/*
 * Holds the line buffers, their dirty marks and the geometry of the picture, and derives that
 * geometry from the two display controllers. Each update function works out its values afresh,
 * compares them with `display_geometry`, and only on a difference stores them and tells the host's
 * screen. A change of height also blanks the buffer lines that a plane no longer covers.
 */
#include "display/render/picture.h"

#include <utility>

#include "display/hardware/gdc/gdc.h"
#include "display/render/palette.h"
#include "machine/core/host.h"

alignas(64) line_buffer text_linebuf;
alignas(64) std::array<line_buffer, 2> grph_linebuf;
line_marks line_dirty;
picture_geometry display_geometry;

namespace {

constexpr unsigned full_columns = picture_max_width / 8;
constexpr unsigned standard_back_porch = 8;  // columns

// The plane with the shorter back porch starts on line 0.
line_range lines_of(const gdc_unit& unit) {
    const unsigned top = unit.vertical_back_porch() -
                         std::min(gdc.master.vertical_back_porch(), gdc.slave.vertical_back_porch());
    const unsigned end = (top + unit.active_lines()) * (gdc.display_mode & display_15khz ? 2 : 1);
    // The cap keeps the range inside the line buffers.
    return {top, std::min(end, picture_max_height)};
}

void clear_outside(line_buffer& lines, line_range kept) {
    std::fill(lines.begin(), lines.begin() + kept.top, picture_line{});
    std::fill(lines.begin() + kept.end, lines.end(), picture_line{});
}

}  // namespace

void mark_lines_stale(unsigned count) {
    for (uint8_t& marks : std::span(line_dirty).first(count)) marks |= line_stale;
}

void dispgeom_reset() {
    display_geometry = {};
}

bool dispgeom_update_height() {
    picture_geometry& geometry = display_geometry;
    const line_range text = lines_of(gdc.master);
    const line_range graphics = lines_of(gdc.slave);
    // The ranges can move while the rounded height stays the same, so the height has its own test
    // below.
    if (text == geometry.text && graphics == geometry.graphics) return false;
    geometry.text = text;
    geometry.graphics = graphics;

    const uint32_t height = round_up(std::max(text.end, graphics.end), 8);
    if (std::exchange(geometry.height, height) != height) screen_set_height(height);
    // `tplane_render_mono`, for one, draws only inside the ranges, so old pixels outside them
    // would stay in the picture.
    clear_outside(text_linebuf, text);
    for (line_buffer& page : grph_linebuf) clear_outside(page, graphics);
    return true;
}

bool dispgeom_update_width() {
    const unsigned columns = std::min(gdc.master.active_columns(), full_columns);
    const unsigned porch = (gdc.master.horizontal_back_porch() - 1) % 32 + 1;
    // Only the porch beyond the standard 8 columns shifts the picture, and never so far that it
    // leaves the 80 columns: a porch of 10 with 76 columns gives 2, so `x_start` is 16.
    const unsigned start =
        std::min(std::max(porch, standard_back_porch) - standard_back_porch, full_columns - columns);
    if (8 * start == display_geometry.x_start && 8 * columns == display_geometry.width) return false;
    display_geometry.x_start = 8 * start;
    display_geometry.width = 8 * columns;
    screen_set_width(display_geometry.width);
    return true;
}

bool dispgeom_update_extend() {
    if (!screen_mode_bytes.extend_allowed) return false;
    const uint8_t modes = gdc.mode_bits & (mode_aligned_text | mode_analog_board | mode_plasma_display);
    // This compares numbers and does not test bits, so the result depends on the values of the
    // three flags.
    const bool extend =
        !(machine_config.LCD_MODE & lcd_mode_on) && modes < (mode_aligned_text | mode_analog_board);
    if (std::exchange(display_geometry.extend, extend) == extend) return false;
    screen_set_extend(extend);
    // The colours of monochrome graphics move with the text.
    if (gdc.is_monochrome()) gdc_display_flags.grph_flags |= plane::redraw;
    return true;
}
