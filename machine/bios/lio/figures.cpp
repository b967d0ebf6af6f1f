// Points, lines, boxes and circles.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>

#include "machine/bios/crt/crt.h"
#include "machine/bios/lio/lio.h"

using enum lio_result;

namespace {

constexpr uint16_t solid = 0xFFFF;
constexpr int circle_step_clocks = 240;

struct point {
    int x, y;
};

// The guest may give the corners in either order; sorted like this, they make a box that is never
// empty.
lio_rectangle spanned_by(lio_point a, lio_point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// How far a line has moved across, of `across` in all, when it has moved `distance` of its `length` along.
int interpolate(int distance, int across, int length) {
    // Doubling, adding 1 and halving round to the nearest dot: 5 of 10 along with 3 across gives
    // 30 / 10 = 3, then (3 + 1) >> 1 = 2. Two 16-bit distances can multiply to more than 32 bits,
    // hence int64_t. `length` must not be 0.
    return (int64_t{std::abs(distance)} * across * 2 / std::abs(length) + 1) >> 1;
}

// Where a line comes into `clip`, which the box around the line must overlap. That box then has an extent in
// each direction in which the point has to move.
std::optional<point> entry_point(lio_point from, lio_point to, const lio_rectangle& clip) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    // x goes to the nearest edge first and y follows the slope. From (-10, 0) to (10, 20), with
    // the view starting at (0, 0), x moves by 10 and y becomes 10.
    point entry{std::clamp<int>(from.x, clip.left, clip.right), from.y};
    if (entry.x != from.x) entry.y += interpolate(entry.x - from.x, dy, dx);
    // If y is still outside, x is worked out again from the line's own start, not from the rounded
    // point above, so that the two roundings do not add up.
    if (const int y = std::clamp(entry.y, clip.top, clip.bottom); y != entry.y)
        entry = {from.x + interpolate(y - from.y, dx, dy), y};
    // A line can miss the view although the box around it overlaps. From (-10, 5) to (5, -10) the
    // step above ends at (-5, 0), still left of a view that starts at 0.
    if (!clip.contains(entry.x, entry.y)) return {};
    return entry;
}

void draw_in_plane(const lio_context& context, unsigned plane, point from, point to, uint16_t pattern,
                   write_mode mode) {
    gdc_vector vector;
    gdcdraw_vector_params(vector, from.x, from.y, to.x, to.y);
    gdcdraw_line(context.engine_address(plane, from.x, from.y), vector, pattern, mode);
}

void draw_in_colour(const lio_context& context, point from, point to, uint16_t pattern, unsigned colour) {
    for (const unsigned plane : context.planes()) {
        // Planes without the colour's bit have to be cleared, or the old colour would show
        // through: 5 drawn over 2 sets planes 0 and 2 and clears plane 1.
        const write_mode mode = context.has_ink(colour, plane) ? write_mode::set : write_mode::clear;
        draw_in_plane(context, plane, from, to, pattern, mode);
    }
}

// The pattern keeps the phase that it has on the whole line.
void draw_line(const lio_context& context, lio_point from, lio_point to, uint16_t pattern, unsigned colour) {
    // entry_point divides by the line's extents and needs this test to keep them from being 0.
    if (spanned_by(from, to).within(context.clip).is_empty()) return;
    const auto start = entry_point(from, to, context.clip), end = entry_point(to, from, context.clip);
    if (!start || !end) return;
    // A line has one dot for each step in its longer direction, so the larger distance is the
    // number of dots cut off. After 20 of them the 16-bit pattern has turned by 4.
    const int dots_skipped = std::max(std::abs(start->x - from.x), std::abs(start->y - from.y));
    draw_in_colour(context, *start, *end, std::rotr(pattern, dots_skipped), colour);
}

// The sides run round the box from a through b, c and d. Each is clipped by itself and starts the
// pattern afresh.
void draw_box(const lio_context& context, lio_point a, lio_point c, uint16_t pattern, unsigned colour) {
    const lio_point b{a.x, c.y}, d{c.x, a.y};
    for (const auto& [from, to] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}})
        draw_line(context, from, to, pattern, colour);
}

void for_each_row(const lio_context& context, const lio_rectangle& box, auto draw_row) {
    const lio_rectangle visible = box.within(context.clip);
    if (visible.is_empty()) return;
    for (int y = visible.top; y <= visible.bottom; ++y)
        draw_row(point{visible.left, y}, point{visible.right, y});
}

void fill_box(const lio_context& context, const lio_rectangle& box, unsigned colour) {
    for_each_row(context, box,
                 [&](point from, point to) { draw_in_colour(context, from, to, solid, colour); });
}

// A tile has a byte for each plane of each row, and lines up with the bytes of the screen.
void tile_box(const lio_context& context, const lio_rectangle& box, guest_byte tile, unsigned length) {
    // Counts through the planes of each row, from the first visible row and not from the top of
    // the box. With three planes and a tile of 6 bytes, the rows take bytes 0-2 and 3-5 in turn.
    unsigned index = 0;
    for_each_row(context, box, [&](point from, point to) {
        for (const unsigned plane : context.planes()) {
            const uint8_t dots = tile[index++ % length];
            // Both halves of the pattern come from the same byte, so turning it by x ties its
            // phase to the screen's bytes, wherever the box begins.
            draw_in_plane(context, plane, from, to, std::rotr(drawing_pattern(dots, dots), from.x),
                          write_mode::replace);
        }
    });
}

struct line_parameters {
    lio_point from, to;
    uint8_t colour;
    enum : uint8_t { line, box, filled_box } kind;
    enum : uint8_t { plain, styled, tiled } style;
    std::array<uint8_t, 2> pattern;  // or, in the first byte, the colour that a box is filled with
    uint8_t tile_length;
    uint16_t tile_offset, tile_segment;
};
static_assert(sizeof(line_parameters) == 18);

lio_result draw_filled_box(const lio_context& context, const line_parameters& asked, unsigned colour) {
    const lio_rectangle box = spanned_by(asked.from, asked.to);
    if (asked.style == line_parameters::tiled) {
        // tile_box takes its index modulo the length.
        if (asked.tile_length == 0) return illegal_call;
        tile_box(context, box, {asked.tile_offset, asked.tile_segment}, asked.tile_length);
    } else if (asked.style == line_parameters::styled) {
        // The fill covers the edge too, so the border has to follow it. The border is solid
        // because the pattern bytes are taken up by the fill colour.
        fill_box(context, box, asked.pattern[0]);
        draw_box(context, asked.from, asked.to, solid, colour);
    } else {
        fill_box(context, box, colour);
    }
    return ok;
}

}  // namespace

lio_result lio_clear(lio_context& context) {
    fill_box(context, context.clip, context.work.background);
    return ok;
}

// AH tells PSET from PRESET, which differ in the colour that they take when none is given.
lio_result lio_set_point(lio_context& context) {
    struct parameters {
        lio_point at;
        uint8_t colour;
    };
    constexpr uint8_t pset = 1;
    const auto [at, colour] = lio_parameters<parameters>();
    const lio_work& work = context.work;
    // AH still holds the caller's value, since lio_dispatch stores the result only after this
    // returns. write_pixel drops a point outside the view, and the call still succeeds.
    context.write_pixel(at.x, at.y, given_or(colour, guest::ah == pset ? work.foreground : work.background));
    return ok;
}

lio_result lio_read_point(lio_context& context) {
    constexpr uint8_t outside = 0xFF;
    const auto [x, y] = lio_parameters<lio_point>();
    guest::al = context.clip.contains(x, y) ? context.read_pixel(x, y) : outside;
    return ok;
}

lio_result lio_line(lio_context& context) {
    const auto asked = lio_parameters<line_parameters>();
    const unsigned colour = given_or(asked.colour, context.work.foreground);
    if (colour >= context.colour_count()) return illegal_call;
    const uint16_t pattern =
        asked.style == line_parameters::plain ? solid : drawing_pattern(asked.pattern[0], asked.pattern[1]);
    switch (asked.kind) {
    case line_parameters::line: draw_line(context, asked.from, asked.to, pattern, colour); return ok;
    case line_parameters::box: draw_box(context, asked.from, asked.to, pattern, colour); return ok;
    case line_parameters::filled_box: return draw_filled_box(context, asked, colour);
    default: return illegal_call;
    }
}

// Whole circles only, by the midpoint rule.
lio_result lio_circle(lio_context& context) {
    struct parameters {
        lio_point centre, radius;
        uint8_t colour;
    };
    const auto asked = lio_parameters<parameters>();
    if (asked.radius.x != asked.radius.y) return ok;
    const unsigned colour = given_or(asked.colour, context.work.foreground);
    const auto plot_mirrored = [&](int dx, int dy) {
        for (const int x : {asked.centre.x - dx, asked.centre.x + dx}) {
            for (const int y : {asked.centre.y - dy, asked.centre.y + dy}) context.write_pixel(x, y, colour);
        }
    };
    // `error` is x * x - x + y * y - r * r. Once y has moved on, it is negative while the point
    // halfway between x and x - 1 lies inside the circle, and x stays. Radius 3 gives (3, 0), (3,
    // 1) and (2, 2), and the mirroring does the rest. Radius 0 draws the centre, a negative one
    // nothing.
    for (int x = asked.radius.x, y = 0, error = -x; x >= y; ++y) {
        plot_mirrored(x, y);
        plot_mirrored(y, x);
        context.drawing_clocks += circle_step_clocks;
        error += 2 * y + 1;
        if (error >= 0) error += 2 - 2 * x--;
    }
    return ok;
}
