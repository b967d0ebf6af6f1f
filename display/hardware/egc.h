// The enhanced graphic charger. Reads gather all four planes; writes combine a source, the destination and a
// pattern by a raster operation. The source comes through a shifter that moves runs of bits between any two
// positions. The registers are words, and cannot be read.
//
//   4A0h  -------- ----xxxx  planes E, G, R, B are protected
//   4A2h  -xx----- --------  colour: 1 background, 2 foreground, else the pattern register
//         ------xx --------  the plane that reads return
//   4A4h  --x----- --------  reads return plain memory
//         ---xx--- --------  written: 1 the raster operation, 2 the colour or the source, else the data
//         -----x-- --------  the shifter is fed by writes, and not by reads
//         ------xx --------  the pattern register is loaded by: 1 reads, 2 writes
//         -------- xxxxxxxx  raster operation: its truth table, indexed by source, destination, pattern
//   4A6h  foreground colour
//   4A8h  mask
//   4AAh  background colour
//   4ACh  ---x---- --------  descending
//         -------- xxxxxxxx  first bit of the destination, first bit of the source
//   4AEh  ----xxxx xxxxxxxx  bits to move, less one
#pragma once

#include <array>
#include <cstdint>

#include "display/hardware/planes.h"

struct egc_state {
    uint16_t access;
    uint16_t fgbg;
    uint16_t ope;
    uint16_t fg;
    uint16_t mask;
    uint16_t bg;
    uint16_t sft;
    uint16_t leng;
    plane_words last_vram;
    plane_words pattern;
    plane_words fg_planes;
    plane_words bg_planes;

    // The shifter
    uint32_t shift_func;
    uint32_t remain;   // bits of the transfer still to come out
    uint32_t pending;  // bits that have gone in and not come out
    uint32_t reserved0;
    int64_t input_position;  // in `shift_buf`
    int64_t output_position;
    uint16_t mask2;    // the bits that the last write changed
    uint16_t srcmask;  // the bits of the shifter's output that belong to the transfer
    uint8_t srcbit;    // bits still to skip
    uint8_t dstbit;
    uint8_t shift_left;
    uint8_t shift_right;
    uint8_t reserved1[16];
    std::array<uint8_t, 544> shift_buf;
};
static_assert(sizeof(egc_state) == 648);  // saved byte for byte
extern egc_state egc;

// Graphics memory as the processor sees it while the charger and the EGC are both on.
extern const memmap_handlers egc_handlers;

// A write to an even address that costs the processor nothing: the drawing engine's.
void egc_write_word(uint32_t address, uint16_t value);

constexpr bool egc_decodes_word(uint16_t port) {
    return (port & 0xFFF1) == 0x4A0;
}
void egc_out16(uint16_t port, uint16_t value);

void egc_reset();
void egc_bind();
[[nodiscard]] bool egc_state_is_valid();
