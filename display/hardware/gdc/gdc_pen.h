// The drawing engine's pen, which puts single dots into graphics memory by whichever way is open: straight
// into one plane, through the charger, or through the EGC.
#pragma once

#include <cstdint>

#include "display/hardware/gdc/gdc_draw.h"

// Coordinates wrap, so a figure that leaves at the top or the left is far outside and is clipped.
struct gdc_point {
    uint16_t x;
    uint16_t y;

    gdc_point moved(int dx, int dy) const { return {uint16_t(x + dx), uint16_t(y + dy)}; }
};

// The state of one figure.
struct gdcdraw_ctx {
    using pixel_operation = void (*)(const gdcdraw_ctx& pen, uint32_t offset, uint8_t dot_mask);

    pixel_operation operations[2];  // for a clear and a set bit of the pattern
    unsigned page;
    uint32_t plane_address;
    uint16_t pattern;  // turns one bit to the right with every dot
    gdc_point start;
    uint32_t dot_count;  // clipped ones too
};

gdcdraw_ctx gdcdraw_begin(uint32_t ead, uint16_t pattern, write_mode mode);
void gdcdraw_dot(gdcdraw_ctx& pen, gdc_point at);

// The guest address of the plane that a GDC address lies in.
uint32_t gdcdraw_plane_address(uint32_t ead);
