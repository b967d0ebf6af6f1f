// The graphics renderer: from the planes, or from 256-colour memory, into a page's line buffer.
#pragma once

#include <cstdint>

#include "display/hardware/gdc/gdc.h"
#include "display/hardware/planes.h"
#include "display/render/picture.h"

// Each draws all of the page, or only what `vram_dirty` marks, and clears the page's marks.
void gplane_render_planar(unsigned page, bool redraw_all);
void gplane_render_256(unsigned page, bool redraw_all);

// The line buffer that is on the screen. Joined pages are rendered into the first.
inline unsigned shown_graphics_page() {
    return gdc.has_joined_pages() ? 0 : gdc_display_flags.disp_page;
}

// ---- Shared with the renderer of monochrome graphics

// The colours of the eight pixels at an offset of the planes.
inline uint64_t gplane_expand(unsigned page, uint32_t offset) {
    uint64_t pixels = 0;
#pragma GCC unroll 4
    for (unsigned plane = 0; plane < plane_count; ++plane)
        pixels |= pixels_of_byte[*vram_at(page, plane_addresses[plane] + offset)] << plane;
    return pixels;
}

// The scroll areas that the slave has for the planes.
unsigned gplane_area_count();

// Bytes from one line to the next. PITCH counts bytes at the full speed, and words at half of it.
unsigned gplane_pitch(bool full_speed);

void gplane_clear_marks(uint8_t page_bits);
