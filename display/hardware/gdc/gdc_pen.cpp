#include "display/hardware/gdc/gdc_pen.h"

#include <bit>

#include "display/hardware/changes.h"
#include "display/hardware/crtc.h"
#include "display/hardware/egc.h"
#include "display/hardware/vram.h"

namespace {

using pixel_operation = gdcdraw_ctx::pixel_operation;

constexpr uint32_t words_per_line = plane_line_bytes / 2;

void leave_dot(const gdcdraw_ctx&, uint32_t, uint8_t) {}

template <write_mode Mode>
void write_plain_dot(const gdcdraw_ctx& pen, uint32_t offset, uint8_t dot_mask) {
    uint8_t& byte = *vram_at(pen.page, pen.plane_address + offset);
    set_bits(byte, dot_mask, Mode == write_mode::complement ? !(byte & dot_mask) : Mode == write_mode::set);
    vram_mark_dirty(pen.page, offset);
}

// The charger serves the engine in all four planes, whichever it leaves out for the processor.
void write_tile_word(const gdcdraw_ctx& pen, uint32_t offset, uint8_t) {
    store_planes<uint16_t>(pen.page, offset & ~1, grcg.tile, in_every_plane(0xFFFF));
    vram_mark_dirty(pen.page, offset & ~1, 2);
}

void write_tile_dot(const gdcdraw_ctx& pen, uint32_t offset, uint8_t dot_mask) {
    store_planes<uint8_t>(pen.page, offset, grcg.tile, in_every_plane(dot_mask));
    vram_mark_dirty(pen.page, offset);
}

void write_egc_dot(const gdcdraw_ctx& pen, uint32_t offset, uint8_t dot_mask) {
    egc_write_word(pen.plane_address + (offset & ~1), dot_mask << (offset % 2 * 8));
}

pixel_operation plain_operation(write_mode mode) {
    switch (mode) {
    case write_mode::complement: return write_plain_dot<write_mode::complement>;
    case write_mode::clear: return write_plain_dot<write_mode::clear>;
    default: return write_plain_dot<write_mode::set>;
    }
}

}  // namespace

uint32_t gdcdraw_plane_address(uint32_t ead) {
    constexpr uint32_t planes[] = {mem::plane_e, mem::plane_b, mem::plane_r, mem::plane_g};
    return planes[bit_field(ead, 14, 2)];
}

gdcdraw_ctx gdcdraw_begin(uint32_t ead, uint16_t pattern, write_mode mode) {
    const uint32_t word = bit_field(ead, 0, 14);
    gdcdraw_ctx pen{
        .operations = {leave_dot, plain_operation(mode)},
        .page = gdc_display_flags.draw_page,
        .plane_address = gdcdraw_plane_address(ead),
        .pattern = pattern,
        .start = {uint16_t(word % words_per_line * 16 + bit_field(ead, 20, 4)),
                  uint16_t(word / words_per_line)},
        .dot_count = 0,
    };
    if (vramctl.vram_mode & vram_egc) {
        pen.operations[1] = write_egc_dot;
    } else if (grcg.charger_mode & vram_charger_on) {
        pen.operations[1] = grcg.charger_mode & vram_charger_rmw ? write_tile_dot : write_tile_word;
    } else if (mode == write_mode::replace) {
        pen.operations[0] = plain_operation(write_mode::clear);
    }
    return pen;
}

void gdcdraw_dot(gdcdraw_ctx& pen, gdc_point at) {
    const pixel_operation operation = pen.operations[pen.pattern & 1];
    pen.pattern = std::rotr(pen.pattern, 1);
    ++pen.dot_count;

    const uint32_t column = at.x / 8;
    const uint32_t offset = at.y * plane_line_bytes + column;
    if (column < plane_line_bytes && offset < mem::plane_size) operation(pen, offset, dot_bit(at.x));
}
