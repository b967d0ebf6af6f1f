// Where the emulated picture lies on the off-screen surface, and where it goes in the window or on the
// screen.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/logic/rect.h"
#include "machine/core/host.h"

enum class screen_rotation { none, left, right };

struct screen_mode_request {
    bool full_screen = false;
    bool real_palettes = false;                        // matters in full screen only
    screen_rotation rotation = screen_rotation::none;  // matters in a window only
};

// Scales are counted in eighths.
inline constexpr int scale_one = 8;

// What the renderer and the user have asked for. It outlives the surfaces.
struct picture_request {
    extent size{640, 400};
    int extend = 1;  // columns left of the picture, which are shown in the window's border
    int scale = scale_one;
};

// What the surfaces were created for.
struct screen_canvas {
    bool full_screen = false;
    screen_rotation rotation = screen_rotation::none;
    extent limit{640, 480};  // the largest picture

    extent turned(extent size) const { return rotation == screen_rotation::none ? size : size.transposed(); }
    extent surface_size() const { return full_screen ? limit : turned({limit.x + 1, limit.y}); }
};

struct screen_geometry {
    extent picture;    // cut to the canvas
    int extend = 0;    // as granted
    rect source;       // on the off-screen surface
    rect destination;  // in the client area, or on the full screen
    extent shown;      // the picture turned and scaled, without the extend column
};

screen_geometry screen_layout(const screen_canvas& canvas, const picture_request& request, extent padding);

// The renderer's view of the locked surface.
screen_surface screen_surface_at(uint8_t* pixels, int pitch, int bits_per_pixel, screen_rotation rotation,
                                 const screen_geometry& geometry);

// The bands of `outer` above, below, left and right of `inner`. Some may be empty.
std::array<rect, 4> border_bands(const rect& outer, const rect& inner);

// A window being resized grows in eighths of the picture.
struct resize_steps {
    extent frame;  // all of the window that is not picture
    extent unit;
};

enum class dragged_side { neither, start, end };

// Snaps the frame to a whole number of steps, and gives that number: the new scale.
int resize_snap(const resize_steps& steps, per_axis<dragged_side> dragged, rect& frame);

// A 0x00RRGGBB colour as a 16-bit pixel with the given red, green and blue masks.
uint16_t pack_colour(uint32_t rgb, const std::array<uint16_t, 3>& masks);
