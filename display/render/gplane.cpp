/*
 * Turns graphics memory into lines of colour numbers, for the planes and for 256 colours alike.
 * Each public renderer describes its memory in a `walk_plan` and supplies two functions, one that
 * reads a scroll area and one that fetches eight pixels. `draw_areas` walks the screen with them,
 * and `draw_line` fetches only units marked in `vram_dirty` unless all must be redrawn. Lines that
 * received pixels are marked in `line_dirty` for the conversion that follows.
 */
#include "display/render/gplane.h"

#include "display/hardware/vram.h"
#include "machine/core/settings.h"

namespace {

// Memory is walked in units of eight pixels: a byte of each plane, or eight bytes of 256-colour memory.
struct walk_plan {
    line_buffer& lines;
    uint8_t page_bits;
    bool redraw_all;
    uint32_t unit_mask;  // addresses wrap
    unsigned area_count;
    unsigned repeat = 1;  // screen lines for each line of memory
    bool skip_odd_lines = false;
};

struct area_plan {
    uint32_t first_unit;
    unsigned line_count;  // 0: to the end of the screen
    // In units, from one line of memory to the next.
    unsigned pitch;
};

// True if anything was drawn.
template <bool RedrawAll>
bool draw_line(const walk_plan plan, uint8_t* pixels, uint32_t first_unit, auto pixels_of_unit) {
    bool drawn = RedrawAll;
    for (unsigned column = 0; column < plane_line_bytes; ++column) {
        const uint32_t unit = (first_unit + column) & plan.unit_mask;
        if (!RedrawAll && !(vram_dirty[unit % vram_dirty.size()] & plan.page_bits)) continue;
        store_le<uint64_t>(pixels + 8 * column, pixels_of_unit(unit));
        drawn = true;
    }
    return drawn;
}

// The scroll areas follow one another down the screen, round and round until it is full.
void draw_areas(const walk_plan& plan, auto plan_area, auto pixels_of_unit) {
    // Chosen once for the whole picture, so that a full redraw tests no marks.
    const auto draw = plan.redraw_all ? draw_line<true, decltype(pixels_of_unit)>
                                      : draw_line<false, decltype(pixels_of_unit)>;
    const auto [top, end] = display_geometry.graphics;
    // An area covers at least one line, as a length of 0 runs to the end, so the loop cannot
    // stall.
    for (unsigned y = top, index = 0; y < end; index = (index + 1) % plan.area_count) {
        const area_plan area = plan_area(gdc.slave.scroll_area(index));
        const unsigned area_end = area.line_count == 0 ? end : std::min(y + area.line_count, end);
        for (unsigned line = 0; y < area_end; ++line, ++y) {
            const uint32_t unit = area.first_unit + line / plan.repeat * area.pitch;
            const bool skipped = plan.skip_odd_lines && y % 2 == 1;
            // A skipped line gets no pixels, but a full redraw still marks it so that it is
            // converted again.
            if (skipped ? plan.redraw_all : draw(plan, plan.lines[y].data(), unit, pixels_of_unit))
                line_dirty[y] |= plan.page_bits;
        }
    }
    // The marks must last until here: several screen lines may show the same unit, and clearing it
    // early would leave the later ones stale.
    gplane_clear_marks(plan.page_bits);
}

}  // namespace

void gplane_render_planar(unsigned page, bool redraw_all) {
    draw_areas(
        {.lines = grph_linebuf[page],
         .page_bits = plane::changed(page),
         .redraw_all = redraw_all,
         .unit_mask = mem::plane_size - 1,
         .area_count = gplane_area_count(),
         .repeat = gdc.slave.lines_per_row(),
         .skip_odd_lines = bool(gdc.mode_ff1 & ff1::lines_200)},
        [](gdc_scroll_area area) {
            // Start addresses count words and a planar unit is one byte, hence the doubling.
            return area_plan{2u * area.start, area.lines(), gplane_pitch(area.is_image())};
        },
        [page](uint32_t offset) { return gplane_expand(page, offset); });
}

// Joined pages go into page 0's buffer and answer to the marks of both pages. Units then wrap at
// 65536 instead of 32768, and an area's length has 11 bits instead of 10.
void gplane_render_256(unsigned page, bool redraw_all) {
    const bool joined = gdc.has_joined_pages();
    if (joined) page = 0;
    const uint8_t* const memory = &vram256[page * vram256_page_size];
    draw_areas(
        {.lines = grph_linebuf[page],
         .page_bits = uint8_t(plane::changed(page) | bits_if(joined, plane::changed(1))),
         .redraw_all = redraw_all,
         .unit_mask = (joined ? 2 : 1) * vram256_page_size / vram256_unit_size - 1,
         .area_count = 2},
        [joined](gdc_scroll_area area) {
            return area_plan{2u * area.start, joined ? bit_field(area.length, 4, 11) : area.lines(),
                             gplane_pitch(gdc.gdc_clock_bits & gdc_clock_5mhz)};
        },
        [memory](uint32_t unit) { return load_le<uint64_t>(memory + unit * vram256_unit_size); });
}

unsigned gplane_area_count() {
    return machine_config.uPD72020 ? 2 : gdc_scroll_area_count;
}

unsigned gplane_pitch(bool full_speed) {
    // The result is even and below 256: a parameter of 40 doubles to 80, and 81 at full speed also
    // gives 80.
    return gdc.slave.params[gdc_param::pitch] * (full_speed ? 1 : 2) & 0xFE;
}

// Marks of a page not named in `page_bits` survive, so its changes can still be found when it is
// shown.
void gplane_clear_marks(uint8_t page_bits) {
    for (uint8_t& marks : vram_dirty) marks &= ~page_bits;
}
