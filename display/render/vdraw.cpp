// The second stage of a frame: the changed lines go to the host's screen.
#include "display/hardware/gdc/gdc_palette.h"
#include "display/render/frame.h"
#include "display/render/gplane.h"
#include "display/render/palette.h"
#include "display/render/scanconv.h"

namespace {

// Takes the marks of what is shown. Those of a hidden page or plane stay for the time when it is shown.
scanconv_context take_changed_lines(const screen_surface& surface) {
    const bool display_on = gdc.mode_ff1 & ff1::display_on;
    const bool text = display_on && (gdc_display_flags.text_flags & plane::enabled);
    const bool graphics =
        display_on && (gdc_display_flags.grph_flags & plane::enabled) && (text || !gdc.is_monochrome());
    const unsigned page = shown_graphics_page();
    scanconv_context context{text ? &text_linebuf : nullptr,
                             graphics ? &grph_linebuf[page] : nullptr,
                             present_scan_mode(),
                             surface,
                             {}};

    const uint8_t shown =
        line_stale | bits_if(text, line_text_changed) | bits_if(graphics, plane::changed(page));
    for (unsigned y = 0; y < picture_max_height; ++y) {
        context.dirty[y] = line_dirty[y] & shown;
        line_dirty[y] &= ~shown;
    }
    return context;
}

bool shows_palette_events() {
    return !gdc.is_digital() && !gdc.is_256_colours() && !gdc.is_monochrome() &&
           palette_event_list.has_room();
}

// Whether a change was made before the beam reached a line. `RPal_tim` lets the user move the moment.
bool precedes(const palette_event& event, unsigned line, unsigned line_count) {
    constexpr int standard_timing = 28;
    const int lines_to_retrace = int(line_count - line) + int(gdc.master.params[gdc_param::sync + 5] / 4) +
                                 machine_config.RPal_tim - standard_timing;
    return event.clocks_to_retrace > int64_t{lines_to_retrace} * gdc.line_clocks;
}

// Converts the picture in bands, each with the palette that the beam saw there.
uint8_t vdraw_draw_with_palette_events(scanconv_fn convert, scanconv_context& context) {
    const palette_event_log& log = palette_event_list;
    const unsigned line_count = context.line_count();
    std::span events = std::span(log.events).first(log.count);
    analog_registers palette = log.at_frame_start;
    const auto convert_band = [&](unsigned end) {
        palette_make_analog(palette);
        convert(context, end);
    };

    for (unsigned line = 2; line < line_count; line += 2) {
        const auto is_due = [&] { return !events.empty() && precedes(events.front(), line, line_count); };
        if (is_due()) convert_band(line);
        for (; is_due(); events = events.subspan(1))
            bytes_of(palette)[events.front().index] = events.front().value;
    }
    const unsigned last_split = context.line;
    convert_band(line_count);

    // A change that came too late for this frame, or was not logged, shows in the next.
    if (palette != gdc.analog_palette) gdc_display_flags.palette_changed = true;
    if (log.changed_in_retrace) return update_every_line;
    mark_lines_stale(last_split);
    return bits_if(last_split > 0, update_changed_lines);
}

}  // namespace

void palette_events_begin_frame() {
    palette_event_log& log = palette_event_list;
    const bool wanted =
        pccore_draw_enabled && machine_config.Real_Pal && screen_mode_bytes.bits_per_pixel != 8;
    log.count = wanted ? 0 : log.closed;
    if (!wanted) return;
    log.at_frame_start = gdc.analog_palette;
    log.changed_in_retrace = false;
}

uint8_t vdraw_draw(bool redraw_all) {
    if (redraw_all) mark_lines_stale();
    const screen_surface* const surface = screen_lock();
    if (!surface) return 0;

    uint8_t next_update = 0;
    if (const scanconv_fn convert = scanconv_select(*surface, present_scan_mode())) {
        scanconv_context context = take_changed_lines(*surface);
        if (shows_palette_events()) {
            next_update = vdraw_draw_with_palette_events(convert, context);
        } else {
            convert(context, context.line_count());
        }
    }
    screen_unlock();
    return next_update;
}

uint8_t vdraw_redraw_all() {
    screen_mode_bytes.clear_borders = true;
    palette_rebuild(true);
    dispgeom_update_extend();
    return vdraw_draw(true);
}
