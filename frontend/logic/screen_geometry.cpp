/*
 * Works out where the picture lies on the off-screen surface and where it is shown, then describes
 * that surface to the renderer. screen_layout yields the geometry from which screen_surface_at
 * takes its start and steps, so both must be given the same rotation. The remaining functions
 * split a border into bands, snap a window being resized to whole steps of scale, and pack colours
 * into 16-bit pixels.
 */
#include "frontend/logic/screen_geometry.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

constexpr int largest_scale = 2 * scale_one;
// With a unit of 80 and 16 pixels of frame, a length of 725 gives 725 - 16 + 12 = 721 and so 9
// steps, though it is 11 pixels short of the full 736.
constexpr int resize_slack = 12;  // pixels short of a step that already count as it

}  // namespace

screen_geometry screen_layout(const screen_canvas& canvas, const picture_request& request, extent padding) {
    const extent picture{std::clamp(request.size.x, 0, canvas.limit.x),
                         std::clamp(request.size.y, 0, canvas.limit.y)};
    if (canvas.full_screen) {
        // A 640x400 picture on a 640x480 screen starts at (0, 40). Full screen ignores the
        // requested scale and grants no extend column.
        const point centred{(canvas.limit.x - picture.x) / 2, (canvas.limit.y - picture.y) / 2};
        return {picture, 0, rect_at({}, picture), rect_at(centred, picture), picture};
    }

    const axis along_lines = canvas.rotation == screen_rotation::none ? horizontal : vertical;
    // The comparison yields 0 or 1, so at most one column is granted, and only unscaled and with
    // padding to hold it in the direction of the lines.
    const int extend = request.extend != 0 && padding[along_lines] != 0 && request.scale == scale_one;
    // Scales are in eighths: at 12, a width of 640 is shown as 960.
    const extent shown =
        canvas.turned({picture.x * request.scale / scale_one, picture.y * request.scale / scale_one});

    // Turned left, lines run upward, which puts the extend column below the picture.
    rect destination = rect_at(padding, shown);
    if (canvas.rotation == screen_rotation::left) {
        destination[along_lines].end += extend;
    } else {
        destination[along_lines].start -= extend;
    }
    return {picture, extend, rect_at({}, canvas.turned({picture.x + extend, picture.y})), destination, shown};
}

screen_surface screen_surface_at(uint8_t* pixels, int pitch, int bits_per_pixel, screen_rotation rotation,
                                 const screen_geometry& geometry) {
    const int pixel = bits_per_pixel / 8;
    const auto starting_at = [&](ptrdiff_t offset, int x_step, int y_step) {
        return screen_surface{pixels + offset,    x_step,         y_step,         geometry.picture.x,
                              geometry.picture.y, bits_per_pixel, geometry.extend};
    };
    // Clamping at 0 keeps the start inside the surface when the source is empty.
    const ptrdiff_t last_row = std::max(geometry.source.y.end - 1, 0);
    const ptrdiff_t last_column = std::max(geometry.source.x.end - 1, 0);
    switch (rotation) {
    // Turned left, a step in x goes up one row, so drawing starts at the last row; turned right, x
    // goes down the rows and y moves leftwards from the last column.
    case screen_rotation::left: return starting_at(last_row * pitch, -pitch, pixel);
    case screen_rotation::right: return starting_at(last_column * pixel, pitch, -pixel);
    default: return starting_at(0, pixel, pitch);
    }
}

std::array<rect, 4> border_bands(const rect& outer, const rect& inner) {
    // Side bands are confined to the inner height, so they do not cover the corners again, which
    // belong to the upper and lower bands.
    const interval middle{std::max(outer.y.start, inner.y.start), std::min(outer.y.end, inner.y.end)};
    return {{
        {outer.x, {outer.y.start, inner.y.start}},
        {outer.x, {inner.y.end, outer.y.end}},
        {{outer.x.start, inner.x.start}, middle},
        {{inner.x.end, outer.x.end}, middle},
    }};
}

int resize_snap(const resize_steps& steps, per_axis<dragged_side> dragged, rect& frame) {
    int scale = largest_scale;
    for (const axis direction : both_axes) {
        const int room = frame[direction].length() - steps.frame[direction] + resize_slack;
        if (dragged[direction] != dragged_side::neither)
            scale = std::clamp(room / std::max(steps.unit[direction], 1), 1, scale);
    }
    for (const axis direction : both_axes) {
        interval& side = frame[direction];
        const interval snapped{side.start,
                               side.start + steps.unit[direction] * scale + steps.frame[direction]};
        // Dragging the left or top side leaves the opposite one in place; otherwise the start
        // stays fixed.
        side = dragged[direction] == dragged_side::start ? snapped.ending_at(side.end) : snapped;
    }
    // The smaller count among the dragged directions, from 1 to 16, applied to both so that the
    // proportions hold.
    return scale;
}

uint16_t pack_colour(uint32_t rgb, const std::array<uint16_t, 3>& masks) {
    uint16_t pixel = 0;
    // Masks come in the order red, green, blue, so the byte number counts down from 2. With masks
    // f800, 07e0 and 001f, ff8000 becomes f800 | 0400 = fc00.
    for (unsigned channel = 2; const uint16_t mask : masks) {
        // Puts the top bit of the channel on the top bit of its mask.
        pixel |= (uint32_t{byte_at(rgb, channel--)} << std::bit_width(mask) >> 8) & mask;
    }
    return pixel;
}
