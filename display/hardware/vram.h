// The processor's way to video memory: the mode word that chooses it, and the waits that it costs.
//
// With 256 colours (PC-9821) the planes give way to 512 KB of a byte a pixel:
//
//   A8000h  the 32 KB bank that E0004h names
//   B0000h  the 32 KB bank that E0006h names
//   E0000h  registers
//   F00000h all of it, in any mode
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/core/memory.h"
#include "machine/core/variant.h"

// Bits of `vram_mode`.
inline constexpr uint32_t vram_page_1 = 0x01;
inline constexpr uint32_t vram_egc = 0x02;
inline constexpr uint32_t vram_charger_rmw = 0x04;
inline constexpr uint32_t vram_charger_on = 0x08;
inline constexpr uint32_t vram_plane_e = 0x10;
inline constexpr uint32_t vram_256_colours = 0x20;

struct vramctl_state {
    uint32_t vram_mode;

    // Clocks for each access
    uint32_t text_wait;
    uint32_t grph_wait;
    uint32_t grcg_wait;  // the EGC's too

    // PC-9821 only
    std::array<uint8_t, 4> bank_reg;      // E0004h
    std::array<uint8_t, 64> mode_reg256;  // E0100h; they only read back
};
extern vramctl_state vramctl;

inline constexpr size_t vramctl_saved_size =
    is_pc9821 ? sizeof(vramctl_state) : offsetof(vramctl_state, bank_reg);
static_assert(vramctl_saved_size == (is_pc9821 ? 84 : 16));

inline constexpr uint32_t vram256_page_size = 256 * kilobyte;
inline constexpr uint32_t vram256_unit_size = 8;  // the pixels that share an entry of `vram_dirty`
extern std::array<uint8_t, 2 * vram256_page_size> vram256;

// Puts the routines for a mode word into the memory map.
void memmap_select_vram_mode(uint32_t mode);

// Takes the bits of `mask` in the mode word from `value`, and selects the routines.
void vramctl_change_mode(uint32_t mask, uint32_t value);

// The processor waits longer while the display is reading the memory too.
enum class frame_period { display, retrace };
void vramctl_set_waits(frame_period period);

memmap_handlers vram_plain_handlers(unsigned page);
void vram256_map_windows();
void vram256_map_linear();

void vramctl_reset();
[[nodiscard]] bool vramctl_state_is_valid();
