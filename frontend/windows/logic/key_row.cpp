/*
 * Keeps a short list of lit keys and paints only those over a keyboard that is already in the
 * buffer. key_on and key_off just edit the list; draw does the fading and painting, and drops a
 * key once it is back in its own colour. Brightness carries the state: 15 means held, anything
 * lower means released and fading.
 */
#include "frontend/windows/logic/key_row.h"

#include <algorithm>
#include <utility>

#include "frontend/windows/logic/key_notes.h"

namespace {

constexpr uint8_t held = 15;
constexpr int octave_width = 28;

constexpr pixel_pattern white_left = pattern_of("##. ##. ##. ##. ##. ##. ##. ##. ### ### ### ### ###");
constexpr pixel_pattern white_middle = pattern_of(".#. .#. .#. .#. .#. .#. .#. .#. ### ### ### ### ###");
constexpr pixel_pattern white_right = pattern_of(".## .## .## .## .## .## .## .## ### ### ### ### ###");
constexpr pixel_pattern black = pattern_of("### ### ### ### ### ### ### ###");

// The shapes interlock without sharing a pixel, so one key can be repainted without its
// neighbours.
constexpr struct key_form {
    int x;
    const pixel_pattern* shape;
} octave[octave_notes] = {
    {0, &white_left},  {2, &black},         {4, &white_middle}, {6, &black},
    {8, &white_right}, {12, &white_left},   {14, &black},       {16, &white_middle},
    {18, &black},      {20, &white_middle}, {22, &black},       {24, &white_right},
};

void draw_key(const pixel_buffer& buffer, int x, int y, const key_colours& colours, int note,
              unsigned brightness) {
    const key_form& key = octave[note % octave_notes];
    const key_colours::shades& shades = key.shape == &black ? colours.black_key : colours.white_key;
    // Note 69 is key 9 of octave 5: 5 * 28 + 20 = 160 pixels from the row's left edge.
    pixel_put_pattern(buffer, *key.shape, x + note / octave_notes * octave_width + key.x, y,
                      shades[brightness]);
}

void draw_keyboard(const pixel_buffer& buffer, int x, int y, const key_colours& colours) {
    pixel_fill_rect(buffer, rect_at({x, y}, {key_row_width, key_row_height}), colours.black_key[0]);
    for (int note = 0; note < note_count; ++note) draw_key(buffer, x, y, colours, note, 0);
}

key_colours::shades shades_to_red(uint32_t rgb, const colour_converter& convert) {
    key_colours::shades shades{};
    // Blended as RGB before converting, because pixel_gradient works byte by byte, and a 16-bit
    // pixel value does not keep one colour to a byte.
    pixel_gradient(shades, rgb, 0xFF0000);
    std::ranges::transform(shades, shades.begin(), convert);
    return shades;
}

}  // namespace

key_colours key_colours_for(const colour_converter& convert) {
    return {shades_to_red(0xFFFFFF, convert), shades_to_red(0x000000, convert)};
}

void key_row::key_on(uint8_t note) {
    // Taking out an earlier entry keeps each note in the list once, and lets a key struck again
    // move to the end.
    count_ -= std::ranges::remove(lit(), note, &lit_key::note).size();
    if (count_ < keys_.size()) keys_[count_++] = {note, held, true};
}

void key_row::release(lit_key& key) {
    key = {key.note, held - 1, true};
}

void key_row::key_off(uint8_t note) {
    for (lit_key& key : lit()) {
        if (key.note == note) release(key);
    }
}

void key_row::release_all() {
    for (lit_key& key : lit()) {
        // Keys already fading are left alone, or they would jump back to 14.
        if (key.brightness == held) release(key);
    }
}

bool key_row::draw(const pixel_buffer& buffer, int x, int y, const key_colours& colours, unsigned frames) {
    const bool whole = std::exchange(invalid_, false);
    if (whole) draw_keyboard(buffer, x, y, colours);

    // A palette has no shades to fade through.
    if (buffer.bits_per_pixel == 8) frames = held;

    bool drawn = whole;
    for (lit_key& key : lit()) {
        if (!key.changed && !whole) continue;
        // A held key is painted once and then rests; a fading one stays marked, so that the next
        // draw continues it.
        key.changed = key.brightness != held;
        if (key.changed) key.brightness -= std::min<unsigned>(key.brightness, frames);
        draw_key(buffer, x, y, colours, key.note, key.brightness);
        drawn = true;
    }
    // These have just been painted in their own colour, so nothing is left to do for them.
    count_ -= std::ranges::remove(lit(), 0, &lit_key::brightness).size();
    return drawn;
}
