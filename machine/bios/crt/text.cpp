/*
 * Runs the text screen: row height, scroll areas, cursor and character access. Changes go straight
 * into the master GDC's parameters and the mode registers, and marks in text_flags tell the
 * renderer what to redo. The helpers for rows and areas read crt_mode from the work area, so
 * crtbios_mode_set fills it in before it calls them.
 */
#include <utility>

#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/service.h"
#include "machine/core/settings.h"

using namespace work_area;

namespace {

constexpr uint8_t& text_flags = gdc_display_flags.text_flags;

struct text_row_shape {
    uint8_t last_line;
    uint8_t pl, bl, cl;  // the CRT controller's registers
};

constexpr text_row_shape row_shapes[] = {
    {9, 0x1F, 8, 8},    {7, 0, 7, 8},                         // 200 lines
    {19, 0x1E, 17, 16}, {15, 0, 15, 16},                      // 400 lines
    {23, 0x1C, 19, 16}, {18, 0x1F, 17, 16}, {15, 0, 15, 16},  // 480 lines
};

// CSRFORM
constexpr uint8_t cursor_shown = 0x80;
constexpr uint8_t cursor_does_not_blink = 0x20;
constexpr uint8_t cursor_blink_rate = 0x03;

constexpr unsigned area_length_unit = 16;  // a scroll area's lines are counted from bit 4 on

// A block cursor, hidden.
void set_cursor_form(uint8_t last_line, uint8_t blink) {
    // The first byte lacks cursor_shown, which hides the cursor. The third holds the last line
    // above three lower bits: 15 gives 78h | 03h = 7Bh.
    gdc.master.set<std::array<uint8_t, 3>>(gdc_param::csrform,
                                           {last_line, blink, uint8_t(last_line << 3 | cursor_blink_rate)});
}

// 30 rows set crt_20_rows as well and so give 0.
unsigned row_choice() {
    return crt_mode.has(crt_20_rows) ? 0 : 1;
}

void set_area(unsigned index, gdc_scroll_area area) {
    gdc.master.set<gdc_scroll_area>(gdc_param::pram + index * sizeof(area), area);
}

// What a row adds to the length of a scroll area.
unsigned row_length() {
    // The recorded row height covers the 480-line shapes too, which the mode bits below cannot
    // tell. With 25 rows on 400 lines both ways give 16 * 16 = 256.
    if (is_pc9821 && display_extension.has(has_display_modes)) return (row_last_line + 1) * area_length_unit;
    const unsigned lines = crt_mode.has(crt_20_rows) ? 10 : 8;
    return lines * area_length_unit * (crt_mode.has(crt_high_resolution) ? 2 : 1);
}

}  // namespace

// Expects the master's queue to be flushed already, and a choice of 2 only with 480 lines, as the
// table is indexed unchecked. The cursor comes out hidden.
void crtbios_set_row_shape(row_family family, unsigned choice) {
    const text_row_shape& shape = row_shapes[family + choice];
    row_last_line = shape.last_line;
    set_cursor_form(shape.last_line, 0);
    crtc_regs.pl = shape.pl;
    crtc_regs.bl = shape.bl;
    crtc_regs.cl = shape.cl;
    crtc_regs.ssl = 0;
}

void crtbios_mode_set(uint8_t mode) {
    gdc_flush_fifo(gdc.master);
    const bool high_resolution = !dip::standard_display.is_off();
    // The resolution comes from the DIP switch. It has to be stored before the row shape and
    // cursor calls below, which read crt_mode.
    crt_mode = mode | bits_if(high_resolution, crt_high_resolution);
    set_bits(gdc.mode_ff1, ff1::font_8x16, high_resolution);
    set_bits(gdc.mode_ff1, ff1::columns_40, mode & crt_40_columns);
    set_bits(gdc.mode_ff1, ff1::semigraphics, mode & crt_simple_graphics);
    crtbios_set_kanji_access(mode & crt_kanji_dot_access);
    crtbios_set_row_shape(high_resolution ? rows_400_lines : rows_200_lines, row_choice());
    // Also leaves the redraw and geometry marks, which setting the row shape does not.
    crtbios_set_cursor_blink(false);
}

void crtbios_clear_text(uint8_t character, uint8_t attribute) {
    constexpr uint32_t memory_switch_cells = 16;
    for (uint32_t cell = 0; cell < text_cell_count; ++cell) {
        store_le<uint16_t>(&machine_memory[mem::text_codes + 2 * cell], character);
        // The last 16 cells keep their attribute bytes, where the memory switches lie; their codes
        // are overwritten like the others.
        if (cell < text_cell_count - memory_switch_cells)
            machine_memory[mem::text_attributes + 2 * cell] = attribute;
    }
    text_flags |= plane::redraw_page(0);
}

void crtbios_show_text(bool on) {
    if (on != bool(text_flags & plane::enabled)) pccore_screen_update |= update_every_line;
    set_bits(text_flags, plane::enabled, on);
}

void crtbios_set_one_area(uint16_t address) {
    gdc_flush_fifo(gdc.master);
    const unsigned lines = crt_mode.has(crt_high_resolution) ? 400 : 200;
    area_start = address / 2;
    // 400 * 16 = 6400, the same length as 25 rows of 256 in crtbios_set_areas.
    area_length = lines * area_length_unit;
    set_area(0, {area_start, area_length});
    for (unsigned index = 1; index < gdc_scroll_area_count; ++index) set_area(index, {});
    text_flags |= plane::redraw;
}

void crtbios_set_areas(uint16_t segment, uint16_t offset, unsigned first, unsigned count) {
    struct entry {
        uint16_t address;
        uint16_t rows;
    };
    gdc_flush_fifo(gdc.master);
    area_table.point_at(segment, offset);
    first_area = first;
    area_count = count;
    // Entries past the last area are dropped, though the work area keeps the count as given.
    for (unsigned i = 0; i < count && first + i < gdc_scroll_area_count; ++i) {
        const auto [address, rows] = read_guest_record<entry>(segment, offset + i * sizeof(entry));
        set_area(first + i, {uint16_t(address / 2), uint16_t(rows * row_length())});
    }
    text_flags |= plane::redraw;
    pccore_screen_update |= update_every_line;
}

void crtbios_set_cursor_blink(bool steady) {
    gdc_flush_fifo(gdc.master);
    const row_family family = crt_mode.has(crt_high_resolution) ? rows_400_lines : rows_200_lines;
    crt_mode.clear(crt_cursor_changed);
    cursor_steady = bits_if(steady, cursor_does_not_blink);
    // This hides the cursor, so a program that wants it shown has to call function 11h afterwards.
    set_cursor_form(row_shapes[family + row_choice()].last_line, cursor_steady);
    text_flags |= plane::redraw | plane::geometry;
}

void crtbios_show_cursor(bool on) {
    gdc_flush_fifo(gdc.master);
    const uint8_t form = row_last_line | bits_if(on, cursor_shown);
    // Only the first byte is replaced, so the blinking set earlier stays. Hiding a cursor that is
    // already hidden leaves no mark.
    const bool changed = std::exchange(gdc.master.params[gdc_param::csrform], form) != form;
    if (on || changed) text_flags |= plane::redraw_page(0) | plane::geometry;
}

void crtbios_move_cursor(uint16_t address) {
    gdc_flush_fifo(gdc.master);
    const uint16_t cell = address / 2;
    if (gdc.master.get<uint16_t>(gdc_param::csrw) == cell) return;
    gdc.master.set<uint16_t>(gdc_param::csrw, cell);
    text_flags |= plane::geometry;
}

void crtbios_set_kanji_access(bool dots) {
    crt_mode.set(crt_kanji_dot_access, dots);
    set_bits(gdc.mode_ff1, ff1::kanji_access, dots);
    gdc_update_kanji_mask();
}
