/*
 * Provides a pixel buffer in memory that tests draw into and read back, prefilled with a marker
 * colour so that undrawn pixels can be told apart.
 */
#pragma once

#include <vector>

#include "frontend/logic/rect.h"
#include "frontend/windows/logic/pixel_kit.h"

// A buffer of 32-bit pixels, which are plain colours.
struct test_picture {
    static constexpr uint32_t untouched = 0x123456;
    static uint32_t convert(uint32_t rgb) { return rgb; }

    extent size;
    // Uses size, which therefore has to be declared before it.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size.x * size.y, untouched);

    pixel_buffer buffer() {
        return {reinterpret_cast<uint8_t*>(pixels.data()), size.x, size.y, 4, 4 * size.x, 32};
    }
    uint32_t at(int x, int y) const { return pixels.at(y * size.x + x); }
};
