/*
 * Runs a graphics call from start to end and maps its coordinates to video memory. lio_dispatch
 * builds a fresh lio_context from the caller's data segment, hands it to the entry's handler, and
 * then puts the result in AH and reports the drawing time. The constructor turns mode, area and
 * page into a plane range, a first line and a clip rectangle, which the pixel and address methods
 * rely on. Handlers change only a copy of the work record, so a change lasts only if store_work is
 * called.
 */
#include "machine/bios/lio/lio.h"

#include <algorithm>

#include "display/hardware/changes.h"
#include "display/hardware/planes.h"
#include "machine/bios/crt/crt.h"

namespace {

// In the caller's data segment.
constexpr uint16_t work_offset = 0x0620;
constexpr uint16_t colour_mode_offset = 0x0A08;

constexpr int screen_width = 640;
constexpr int half_height = 200;

lio_result do_nothing(lio_context&) {
    return lio_result::ok;
}

// The index is the interrupt number less A0h, except that the last entry is CEh, so the order is
// fixed. lio_dispatch does not check the index.
constexpr lio_result (*entries[lio_entry_count])(lio_context&) = {
    lio_initialise,     // INT A0h
    lio_screen,         //
    lio_view,           //
    lio_colours,        //
    lio_palette,        // INT A4h
    lio_clear,          //
    lio_set_point,      //
    lio_line,           //
    lio_circle,         // INT A8h
    do_nothing,         // paint
    do_nothing,         // paint with a tile
    lio_get,            //
    lio_put,            // INT ACh
    lio_put_character,  //
    do_nothing,         // scroll
    lio_read_point,     //
    do_nothing,         // INT CEh: hard copy
};

}  // namespace

void lio_dispatch(unsigned entry) {
    lio_context context;
    guest::ah = static_cast<uint8_t>(entries[entry](context));
    if (context.drawing_clocks != 0) gdcdraw_set_busy(context.drawing_clocks);
}

// Rectangles that do not meet give one with left > right or top > bottom, which is_empty detects.
lio_rectangle lio_rectangle::within(const lio_rectangle& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

lio_context::lio_context()
    : work(read_guest_record<lio_work>(guest::ds, work_offset)),
      colour_mode(segoff_read8(guest::ds, colour_mode_offset)) {
    const unsigned mode = bit_field(work.mode, 0, 2);
    is_mono_ = mode == mono_200 || mode == mono_400;
    // In mono_200 the areas run through the planes of the first half and then of the second: with
    // three planes, area 4 is plane 1 in the second half.
    first_plane_ = is_mono_ ? work.area % screen_planes() : 0;
    const bool in_second_half = (mode == colour_200 && bit_is_set(work.area, 0)) ||
                                (mode == mono_200 && work.area >= screen_planes());
    first_line_ = in_second_half ? half_height : 0;
    page_ = bit_is_set(work.drawing_page, 0);

    const lio_rectangle screen{0, 0, screen_width - 1,
                               (mode >= mono_400 ? 2 * half_height : half_height) - 1};
    clip = screen.within({work.view_start.x, work.view_start.y, work.view_end.x, work.view_end.y});
}

void lio_context::store_work() const {
    write_guest_record(guest::ds, work_offset, work);
    segoff_write8(guest::ds, colour_mode_offset, colour_mode);
}

uint32_t lio_context::plane_offset(int x, int y) const {
    return (first_line_ + y) * plane_line_bytes + x / 8;
}

uint8_t* lio_context::byte_at(unsigned plane, int x, int y) const {
    return vram_at(page_, plane_addresses[plane] + plane_offset(x, y));
}

uint32_t lio_context::engine_address(unsigned plane, int x, int y) const {
    return drawing_address(plane, x, first_line_ + y);
}

// The offset leaves out the plane, so one call serves for all the planes at that place.
void lio_context::mark_dirty(int x, int y, unsigned bytes) const {
    vram_mark_dirty(page_, plane_offset(x, y), bytes);
}

uint8_t lio_context::read_pixel(int x, int y) const {
    uint8_t colour = 0;
    // Counting from the first plane makes a monochrome dot read as 0 or 1, whichever plane it is
    // in.
    for (const unsigned plane : planes())
        colour |= bits_if(*byte_at(plane, x, y) & dot_bit(x), bit(plane - first_plane_));
    return colour;
}

void lio_context::write_pixel(int x, int y, unsigned colour) const {
    if (!clip.contains(x, y)) return;
    for (const unsigned plane : planes()) set_bits(*byte_at(plane, x, y), dot_bit(x), has_ink(colour, plane));
    mark_dirty(x, y, 1);
}
