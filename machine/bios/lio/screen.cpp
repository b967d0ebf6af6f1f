// The calls that set the screen up. One that fails leaves the work record as it was.
#include "display/hardware/gdc/gdc_palette.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/lio/lio.h"

using enum lio_result;

namespace {

constexpr uint16_t colour_mode_port = 0x6A;  // 0 digital, 1 analog
constexpr uint16_t drawing_page_port = 0xA6;
constexpr uint8_t switch_graphics_off = 0x02;

// The way out for calls that change the record. Returning illegal_call without coming here drops
// the changes, which were made to the context's copy.
lio_result keep(const lio_context& context) {
    context.store_work();
    return ok;
}

// Areas are numbered through both pages.
bool choose_area(lio_work& work, unsigned planes, unsigned number) {
    // Indexed by mode, which must already be known to be at most colour_400: two halves, each
    // plane in each half, each plane, or the whole screen.
    const unsigned areas_by_mode[] = {2, 2 * planes, planes, 1};
    const unsigned areas = areas_by_mode[work.mode];
    // With three planes mono_200 has six areas, so number 8 is area 2 of page 1. From 12 on, the
    // page would be 2 or more and the number is refused.
    work.area = number % areas;
    work.drawing_page = number / areas;
    return work.drawing_page <= 1;
}

// A bit for each plane, one for the second half and one for the page. "The second half of no plane" is
// allowed in every mode.
bool choose_shown_areas(lio_work& work, unsigned planes, unsigned bits) {
    const unsigned limits_by_mode[] = {2, bit(planes + 1), bit(planes), 1};
    // With three planes, bits 0-2 are the planes, bit 3 the second half and bit 4 the page: 12h
    // gives areas 2 on page 1. Anything above the page bit makes the page exceed 1.
    work.shown_areas = bit_field(bits, 0, planes + 1);
    work.shown_page = bits >> (planes + 1);
    return work.shown_page <= 1 &&
           (work.shown_areas <= limits_by_mode[work.mode] || work.shown_areas == bit(planes));
}

uint8_t graphics_mode_of(const lio_work& work, unsigned planes) {
    using namespace graphics_mode;
    const auto half = [](bool second) { return second ? upper_200_lines : lower_200_lines; };
    const int modes[] = {half(work.area != 0), half(work.area >= planes) | monochrome,
                         all_400_lines | monochrome, all_400_lines};
    return modes[work.mode] | bits_if(bit_is_set(work.shown_page, 0), second_page);
}

}  // namespace

lio_result lio_initialise(lio_context& context) {
    ioport_out8(drawing_page_port, 0);
    crtbios_set_graphics_mode(graphics_mode::lower_200_lines);
    crtbios_show_graphics(true);
    ioport_out8(colour_mode_port, 0);
    gdc_palette_defaults();
    // The record's defaults have to agree with the hardware state just set: first half, page 0,
    // digital colours.
    context.work = {};
    context.colour_mode = digital_8;
    return keep(context);
}

lio_result lio_screen(lio_context& context) {
    struct parameters {
        uint8_t mode, display_switch, area, shown_areas;
    };
    const auto asked = lio_parameters<parameters>();
    lio_work& work = context.work;
    const unsigned planes = context.screen_planes();

    // Masked as in lio_context, so that an omitted mode cannot carry a stray value from the record
    // into the tables.
    const uint8_t old_mode = bit_field(work.mode, 0, 2);
    work.mode = given_or(asked.mode, old_mode);
    const bool has_lines = work.mode < mono_400 || work_area::graphics_board.has(work_area::has_400_lines);
    // This must come before the areas are chosen, since their tables are indexed by the mode.
    if (work.mode > colour_400 || !has_lines) return illegal_call;
    if (asked.display_switch != lio_omitted)
        crtbios_show_graphics(!(asked.display_switch & switch_graphics_off));

    // A new mode starts with the first area, drawn on and shown.
    const bool is_new = work.mode != old_mode;
    // The old area may not exist in a new mode: area 5 of mono_200 has no counterpart in mono_400
    // with three planes. In an unchanged mode, an omitted area stays as it is.
    const uint8_t area = given_or(asked.area, is_new ? 0 : lio_omitted);
    const uint8_t shown_areas = given_or(asked.shown_areas, is_new ? 1 : lio_omitted);
    if (area != lio_omitted && !choose_area(work, planes, area)) return illegal_call;
    if (shown_areas != lio_omitted && !choose_shown_areas(work, planes, shown_areas)) return illegal_call;

    // The layout and the drawing page reach the hardware only after both area numbers have been
    // accepted.
    crtbios_set_graphics_mode(graphics_mode_of(work, planes));
    ioport_out8(drawing_page_port, work.drawing_page);
    return keep(context);
}

lio_result lio_view(lio_context& context) {
    const auto [start, end] = lio_parameters<std::array<lio_point, 2>>();
    if (start.x >= end.x || start.y >= end.y) return illegal_call;
    // Stored as given, even beyond the screen. Each later call clips it to the mode then in force,
    // so the view outlives a change of mode.
    context.work.view_start = start;
    context.work.view_end = end;
    return keep(context);
}

lio_result lio_colours(lio_context& context) {
    using namespace work_area;
    struct parameters {
        uint8_t reserved, background, border, foreground, colour_mode;
    };
    const auto asked = lio_parameters<parameters>();
    context.work.background = given_or(asked.background, context.work.background);
    context.work.foreground = given_or(asked.foreground, context.work.foreground);
    if (asked.colour_mode == lio_omitted) return keep(context);

    context.colour_mode = digital_8;
    // Without the extended board a request for analog colours succeeds but leaves digital_8. With
    // the board but without 16 colours the call fails, and the new foreground and background are
    // dropped too.
    if (graphics_board.has(extended_graphics)) {
        if (!graphics_board.has(has_16_colours)) return illegal_call;
        context.colour_mode = asked.colour_mode;
        // Both analog modes write 1; they differ in the number of planes that lio_context uses.
        ioport_out8(colour_mode_port, asked.colour_mode != digital_8);
    }
    return keep(context);
}

// The colour is 0GRBh, or a digital one in its low three bits.
lio_result lio_palette(lio_context& context) {
    const auto [entry, low, high] = lio_parameters<std::array<uint8_t, 3>>();
    if (entry >= context.colour_count()) return illegal_call;
    if (context.colour_mode == digital_8) {
        context.work.digital_palette[entry] = bit_field(low, 0, 3);
        gdc_palette_digital_set(entry, bit_field(low, 0, 3));
        return keep(context);
    }
    // For the colour 0F5Ah, blue is 0Ah, red is 5 and green is 0Fh.
    gdc_palette_analog_set(entry, analog_blue, bit_field(low, 0, 4));
    gdc_palette_analog_set(entry, analog_red, bit_field(low, 4, 4));
    gdc_palette_analog_set(entry, analog_green, bit_field(high, 0, 4));
    // The record has room for the digital palette only, so there is nothing to store.
    return ok;
}
