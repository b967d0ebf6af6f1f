// One row of the key display: a piano keyboard of 128 keys. A key is red while it is held, and fades back
// over 14 frames when it is released.
#pragma once

#include <array>
#include <span>

#include "frontend/windows/logic/pixel_kit.h"

inline constexpr int key_row_width = 300;
inline constexpr int key_row_height = 14;

// Pixel values for each brightness, from a key's own colour up to that of a held key.
struct key_colours {
    using shades = std::array<uint32_t, 16>;
    shades white_key;
    shades black_key;
};
key_colours key_colours_for(const colour_converter& convert);

class key_row {
public:
    void key_on(uint8_t note);  // ignored when 16 other keys are lit
    void key_off(uint8_t note);
    void release_all();

    // The next `draw` starts from the bare keyboard.
    void invalidate() { invalid_ = true; }

    // Fades the released keys by `frames`, and draws what has changed. False when nothing has.
    bool draw(const pixel_buffer& buffer, int x, int y, const key_colours& colours, unsigned frames);

private:
    struct lit_key {
        uint8_t note;
        uint8_t brightness;
        bool changed;
    };

    std::span<lit_key> lit() { return std::span(keys_).first(count_); }
    static void release(lit_key& key);

    std::array<lit_key, 16> keys_{};  // the one struck last comes last
    size_t count_ = 0;
    bool invalid_ = true;
};
