// The CRT controller, which shapes the rows of text, and the graphic charger (GRCG), through which one access
// reaches all four graphics planes.
//
//   70h-7Ah  write  PL, BL, CL, SSL, SUR, SDR
//   7Ch      x-------  charger on
//            -x------  read-modify-write; otherwise writes store the tiles and reads compare with them
//            ----xxxx  planes E, G, R, B are left out
//   7Eh      write  the tiles of planes B, R, G, E in turn
#pragma once

#include <cstdint>

#include "display/hardware/planes.h"

// Five bits each.
struct crtc_registers {
    uint8_t pl;   // the character line that a row starts with, signed
    uint8_t bl;   // and ends with
    uint8_t cl;   // lines that show the glyph
    uint8_t ssl;  // smooth scroll: lines by which the scroll area has moved up
    uint8_t sur;  // minus the number of rows above that area
    uint8_t sdr;  // rows in it, less one
};
static_assert(sizeof(crtc_registers) == 6);  // saved byte for byte
extern crtc_registers crtc_regs;

// Each can do what those before it can.
enum class charger : uint32_t {
    none,
    grcg,
    linked_grcg,  // serves the drawing engine too, and comes with the character generator window
    egc,
};

struct grcg_state {
    uint32_t tile_index;
    uint8_t reserved0[2];
    uint8_t mode_reg;
    uint8_t reserved1;
    plane_words tile;       // each byte in both halves of its word
    uint32_t charger_mode;  // as the drawing engine sees it: vram_charger_on, vram_charger_rmw
    charger charger_type;
};
static_assert(sizeof(grcg_state) == 24);  // saved byte for byte
extern grcg_state grcg;

// Graphics memory as the processor sees it while the charger is on.
memmap_handlers grcg_handlers(unsigned page, bool read_modify_write);

void crtc_cold_start_state();
void crtc_reset();
void crtc_bind();
[[nodiscard]] bool crtc_regs_are_valid();
[[nodiscard]] bool grcg_state_is_valid();
