/*
 * Decides once a frame what has to be rendered again, and passes the result on to be presented.
 * Other code leaves requests in the flags of the text and graphics planes; geometry and palette
 * are settled first, since they can add to those requests, then graphics and text are rendered.
 * Each step takes the flags it has dealt with and notes in `pccore_screen_update` whether lines
 * must be converted. Flags that are not taken wait for a later frame.
 */
#include "display/render/frame.h"

#include <utility>

#include "display/hardware/cgrom.h"
#include "display/hardware/gdc/gdc.h"
#include "display/render/gplane.h"
#include "display/render/palette.h"
#include "display/render/picture.h"
#include "display/render/tplane.h"

bool pccore_draw_enabled;
uint32_t pccore_frames_drawn;

namespace {

constexpr uint8_t& text_flags = gdc_display_flags.text_flags;
constexpr uint8_t& grph_flags = gdc_display_flags.grph_flags;

// The flags that ask for a page to be rendered.
constexpr uint8_t work_on(unsigned page) {
    return plane::changed(page) | plane::redraw_page(page);
}

// Clears flags, and gives those of them that were set.
uint8_t take(uint8_t& flags, uint8_t mask) {
    return std::exchange(flags, flags & ~mask) & mask;
}

void redraw_both_planes() {
    text_flags |= plane::redraw;
    grph_flags |= plane::redraw;
    pccore_screen_update |= update_every_line;
}

void follow_geometry() {
    // The height is settled while both geometry flags still stand, since either plane may ask for
    // it and a change redraws both. The blocks below then take the flags.
    if (((text_flags | grph_flags) & plane::geometry) && dispgeom_update_height()) redraw_both_planes();

    if (take(text_flags, plane::geometry)) {
        text_blink_state.update |= blink_update_cursor;
        if (dispgeom_update_width()) pccore_screen_update |= update_every_line;
        if (dispgeom_update_extend()) pccore_screen_update |= update_every_line;
    }

    if (take(grph_flags, plane::geometry)) {
        // The clock counts as fast only when all the switch bits are set. `gplane_render_256`
        // derives its pitch from the bit stored here, so a change calls for a redraw.
        const bool fast = (gdc.gdc_clock_bits & gdc_clock_switches) == gdc_clock_switches;
        if (fast != bool(gdc.gdc_clock_bits & gdc_clock_5mhz)) grph_flags |= plane::redraw;
        set_bits(gdc.gdc_clock_bits, gdc_clock_5mhz, fast);
    }
}

void follow_palette() {
    if (!std::exchange(gdc_display_flags.palette_changed, false)) return;
    palette_rebuild(false);
    pccore_screen_update |= update_changed_lines;
}

void render_colour_graphics() {
    const unsigned page = gdc_display_flags.disp_page;
    // Joined pages form one picture, so work on either is taken. Otherwise the hidden page keeps
    // its flags until it is shown.
    const uint8_t work = take(grph_flags, gdc.has_joined_pages() ? work_on(0) | work_on(1) : work_on(page));
    if (!work) return;
    (gdc.is_256_colours() ? gplane_render_256 : gplane_render_planar)(page, work & plane::redraw);
    pccore_screen_update |= update_changed_lines;
}

// Monochrome graphics take their colours from the text attributes, and so are part of the text's picture.
void render_monochrome_graphics() {
    if (!(text_flags & plane::enabled)) return;
    const unsigned page = gdc_display_flags.disp_page;
    // These flags are read but not taken, because `render_text` runs afterwards and still needs
    // them.
    const uint8_t text_work = text_flags & work_on(0);
    const uint8_t work = take(grph_flags, work_on(page)) | text_work;
    if (!work) return;
    tplane_render_mono(page, work & plane::redraw);
    // The other page's picture used the old attributes too, and the text flags will be gone by the
    // time it is shown.
    if (text_work) grph_flags |= plane::redraw_page(1 - page);
    pccore_screen_update |= update_changed_lines;
}

void render_text() {
    tplane_update_cursor();
    // The flag is taken before the second test, so it is cleared even when no user characters are
    // on show.
    if (take(cgwin.flags, cgwin_font_written) && text_blink_state.user_characters_shown)
        text_flags |= plane::redraw_page(0);

    const uint8_t work = take(text_flags, work_on(0));
    if (!work) return;
    tplane_render(work & plane::redraw);
    pccore_screen_update |= update_changed_lines;
}

}  // namespace

void pccore_draw_frame() {
    tplane_count_frame();
    // Skipped frames get this far as well, so the timing does not wait for a drawn one. The flag
    // stays set until `follow_geometry` takes it.
    if (text_flags & plane::geometry) gdc_update_timing();
    if (!pccore_draw_enabled) return;

    follow_geometry();
    follow_palette();
    if (grph_flags & plane::enabled)
        gdc.is_monochrome() ? render_monochrome_graphics() : render_colour_graphics();
    if (text_flags & plane::enabled) render_text();

    if (pccore_screen_update) {
        pccore_screen_update = vdraw_draw(pccore_screen_update & update_every_line);
        ++pccore_frames_drawn;
    }
}

void display_startup() {
    palette_make_lcd_gradient();
    palette_make_levels();
    dispgeom_reset();
}

// This only sets flags; the next frame that is drawn does the work. The redraw is requested
// outright because the geometry flags alone lead to one only if something is found to differ.
void display_refresh() {
    redraw_both_planes();
    text_flags |= plane::geometry;
    grph_flags |= plane::geometry;
    gdc_display_flags.palette_changed = true;
    cgwin.flags |= cgwin_font_written;
    text_blink_state.update = blink_update_cursor;
}
