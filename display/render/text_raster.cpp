/*
 * Follows the text screen down the picture, telling for each displayed line which row of text
 * memory it shows and which line of the characters. Two counters run side by side: the graphics
 * controller's gives row addresses and scroll areas, the CRTC's gives the line within a character
 * and the smooth scrolling. A new `text_raster` stands before the first line, and each `advance()`
 * moves to the next.
 */
#include "display/render/text_raster.h"

#include <utility>

#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"

namespace {

constexpr int register_range = 32;

int first_character_line() {
    // Values of 16-31 stand for negative lines: 31 is -1.
    return crtc_regs.pl < register_range / 2 ? crtc_regs.pl : crtc_regs.pl - register_range;
}

bool scroll_area_starts_at(unsigned row) {
    // The register holds 32 less the row, so 28 means row 4 and 0 means row 0.
    return int(row) == (register_range - crtc_regs.sur) % register_range;
}

}  // namespace

int text_row_end() {
    const int end = crtc_regs.bl + 1 - std::max(first_character_line(), 0);
    // A result of 0 or less wraps round the 32 lines: `pl` 4 and `bl` 1 give 2 - 4 = -2, hence 30.
    return end > 0 ? end : end + register_range;
}

bool text_row_is_dirty(uint32_t address) {
    for (unsigned column = 0; column < text_columns; ++column) {
        if (tram_dirty[(address + column) % text_cell_count]) return true;
    }
    return false;
}

text_raster::text_raster() {
    enter_area(0);
    begin_crtc_row();
}

void text_raster::advance() {
    starts_row = false;
    // Lines scrolled off the top run through both counters without being shown, and do not count
    // towards the length of the area.
    for (; lines_to_skip_ > 0; clock_crtc()) {
        clock_gdc();
        --lines_to_skip_;
    }
    clock_gdc();
    // Read after `clock_gdc`, which may send the line back to the start of a character.
    character_line = crtc_line_;
    if (--area_lines_left_ == 0) enter_area((area_ + 1) % gdc_scroll_area_count);
    clock_crtc();
}

void text_raster::enter_area(unsigned index) {
    const gdc_scroll_area area = gdc.master.scroll_area(index);
    area_ = index;
    area_lines_left_ = area.lines();
    area_entered_ = true;
    next_row_address_ = area.start;
}

void text_raster::clock_gdc() {
    bool fetch = std::exchange(area_entered_, false);
    // Skipped lines put this row count ahead of the display; holding it for as many lines brings
    // it back in step.
    if (lines_held_ > 0) {
        --lines_held_;
    } else if (row_lines_left_-- == 0) {
        row_lines_left_ = gdc.master.lines_per_row() - 1;
        fetch = true;
    }
    if (fetch) {
        starts_row = true;
        row_address = next_row_address_ % text_cell_count;
        next_row_address_ = row_address + (gdc.master.params[gdc_param::pitch] & 0xFE);
    }

    // The scroll area ends with as many lines of a further row as were skipped at its top.
    if (scroll_rows_left_ == 0 && crtc_line_ >= first_character_line() + crtc_regs.ssl) {
        scroll_rows_left_ = -1;
        lines_held_ = crtc_regs.ssl;
        crtc_line_ = first_character_line();
    }
}

void text_raster::clock_crtc() {
    // With no rows left the line keeps counting, so that `clock_gdc` can find the end of the
    // scroll area.
    if (++crtc_line_ < text_row_end() || scroll_rows_left_ == 0) return;
    ++crtc_row_;
    --scroll_rows_left_;
    begin_crtc_row();
}

void text_raster::begin_crtc_row() {
    crtc_line_ = first_character_line();
    if (!scroll_area_starts_at(crtc_row_)) return;
    // The register holds one less than the number of rows: 23 means 24.
    scroll_rows_left_ = crtc_regs.sdr + 1;
    lines_to_skip_ = crtc_regs.ssl;
}
