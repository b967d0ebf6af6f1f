// The in-memory host's screen: a surface of any depth and rotation, between guard bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/core/host.h"
#include "support/bytes.h"

enum class screen_turn { none, left, right };

struct memory_screen {
    // A new, unpainted surface. The default one has 32 bits, is upright and has no extend column.
    void create(int bits_per_pixel = 32, screen_turn turned = screen_turn::none, bool extend_allowed = false);

    // 0x00RRGGBB at a place in the picture as the guest sees it; the extend column is x = -1.
    uint32_t pixel(int x, int y) const;

    // Whether everything around the picture is still unpainted.
    bool guard_is_intact() const;

    // Writes the picture as a BMP.
    bool save(std::string_view path) const;

    int width = 640;
    int height = 400;
    int extend = 0;
    screen_turn turn = screen_turn::none;
    bool lost = false;  // it cannot be locked
    unsigned presents = 0;

    byte_vector memory;
    std::array<uint32_t, 256> slots{};  // the palette of an 8-bit surface
};
extern memory_screen screen;
