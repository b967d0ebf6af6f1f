// The scanline converter: from the line buffers, through the host's palette, to pixels.
#pragma once

#include <cstdint>

#include "display/render/picture.h"
#include "machine/core/host.h"

// How lines of the buffers become lines of the picture.
enum class scan_mode {
    normal,
    lines_200,         // odd lines show text alone
    lines_200_dimmed,  // and behind it, dimmed, the graphics of the line above
    doubled,           // 15 kHz: every line is shown twice
    colours_256,
};
scan_mode present_scan_mode();

struct scanconv_context {
    const line_buffer* text;  // null for a plane that is not shown
    const line_buffer* graphics;
    scan_mode mode;
    screen_surface surface;
    line_marks dirty;   // a line of the buffers is converted when this is not 0
    unsigned line = 0;  // the next

    unsigned line_count() const { return surface.height / (mode == scan_mode::doubled ? 2 : 1); }
};

// Converts from the context's line up to `end`.
using scanconv_fn = void (*)(scanconv_context& context, unsigned end);

// Null for 256 colours on an 8-bit surface.
scanconv_fn scanconv_select(const screen_surface& surface, scan_mode mode);

// In place of colours, stores the 16-bit numbers of their entries in `host_palette`.
void scanconv_to_entries(scanconv_context& context, unsigned end);
