// What has changed since the picture was last drawn. Nothing is drawn when the guest writes: writers leave
// marks here, and the renderer collects them once a frame.
#pragma once

#include <array>
#include <cstdint>

#include "machine/core/memory.h"

// Bits of `text_flags` and `grph_flags`. Text has one page, page 0.
namespace plane {
inline constexpr uint8_t redraw = 0x0C;    // everything is to be drawn again, in both pages
inline constexpr uint8_t geometry = 0x40;  // timing, size or mode has changed
inline constexpr uint8_t enabled = 0x80;

// The page has marks in its dirty map. Graphics pages have this same bit in `vram_dirty` and `line_dirty`.
constexpr uint8_t changed(unsigned page) {
    return 0x01 << page;
}

constexpr uint8_t redraw_page(unsigned page) {
    return 0x04 << page;
}
}  // namespace plane

struct display_flags {
    uint8_t draw_page;  // the graphics page that the processor sees
    uint8_t disp_page;  // and the one on the screen
    uint8_t text_flags;
    uint8_t memsw_permit;  // nonzero: the memory switches can be written
    uint8_t grph_flags;
    uint8_t palette_changed;
    uint8_t mode_ff2_copy;

    bool is_valid() const { return draw_page <= 1 && disp_page <= 1; }
};
static_assert(sizeof(display_flags) == 7);  // saved byte for byte
inline display_flags gdc_display_flags;

// Bits of `pccore_screen_update`: what the next frame is to bring to the host's screen.
inline constexpr uint8_t update_changed_lines = 0x01;
inline constexpr uint8_t update_every_line = 0x02;
inline uint8_t pccore_screen_update;

inline constexpr uint32_t text_cell_count = 0x1000;

// Nonzero for each text cell whose code or attribute was written.
inline std::array<uint8_t, text_cell_count> tram_dirty;

// Page bits for each offset of the planes, or for each eight pixels of 256-colour memory.
inline std::array<uint8_t, mem::plane_size> vram_dirty;

inline void text_mark_dirty(uint32_t cell) {
    tram_dirty[cell % text_cell_count] = 1;
    gdc_display_flags.text_flags |= plane::changed(0);
}

inline void vram_mark_dirty(unsigned page, uint32_t offset, uint32_t length = 1) {
    for (uint32_t i = 0; i < length; ++i) vram_dirty[(offset + i) % mem::plane_size] |= plane::changed(page);
    gdc_display_flags.grph_flags |= plane::changed(page);
}
