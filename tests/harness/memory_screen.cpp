/*
 * Holds the guest's picture in plain memory, where tests can read it back at any supported depth
 * and rotation. screen_lock() describes the surface by a first pixel and two steps, the drawing
 * code paints through these, and screen_unlock() takes over the palette and counts the frame.
 * offset_of() is the one place that knows the rotation; locking, pixel() and the guard check go
 * through it. create() must run before the first lock.
 */
#include "tests/harness/memory_screen.h"

#include "display/render/palette.h"
#include "support/files.h"
#include "support/formats/bmp.h"

memory_screen screen;
screen_mode_state screen_mode_bytes;

namespace {

// The surface is a square that holds the largest picture either way up, with a margin all round.
constexpr int margin = 2;
// 640 pixels and one extend column, with the margin on both sides: 645 in all.
constexpr int side = 641 + 2 * margin;
constexpr uint8_t unpainted = 0xA5;

int bytes_per_pixel() {
    return screen_mode_bytes.bits_per_pixel / 8;
}

// Of a place in the picture.
ptrdiff_t offset_of(int x, int y) {
    // Moves the extend column from x = -1 to 0.
    x += screen.extend;
    int column = x;
    int row = y;
    // For 640 by 400 without an extend column, a left turn puts (0, 0) at column 0, row 639, with
    // x running upwards. A right turn puts it at column 399, row 0, with x running downwards.
    if (screen.turn == screen_turn::left) {
        column = y;
        row = screen.extend + screen.width - 1 - x;
    } else if (screen.turn == screen_turn::right) {
        column = screen.height - 1 - y;
        row = x;
    }
    return ((margin + row) * side + margin + column) * bytes_per_pixel();
}

uint32_t unpack_565(uint16_t pixel) {
    const auto widen = [&](unsigned first, unsigned width) {
        const uint32_t level = bit_field(pixel, first, width);
        // Repeats the top bits in the gap below, so that full level stays full: five bits of 31
        // give 248 | 7 = 255, and 16 gives 128 | 4 = 132.
        return level << (8 - width) | level >> (2 * width - 8);
    };
    return widen(11, 5) << 16 | widen(5, 6) << 8 | widen(0, 5);
}

}  // namespace

void memory_screen::create(int bits_per_pixel, screen_turn turned, bool extend_allowed) {
    screen_mode_bytes = {};
    screen_mode_bytes.bits_per_pixel = bits_per_pixel;
    screen_mode_bytes.extend_allowed = extend_allowed;
    turn = turned;
    if (!extend_allowed) extend = 0;
    // bytes_per_pixel() reads the mode, so the depth has to be set by now.
    memory.assign(side * side * bytes_per_pixel(), unpainted);
}

uint32_t memory_screen::pixel(int x, int y) const {
    uint32_t value = 0;
    std::memcpy(&value, &memory[offset_of(x, y)], bytes_per_pixel());
    switch (screen_mode_bytes.bits_per_pixel) {
    case 8: return slots[value];
    case 16: return unpack_565(value);
    default: return value;
    }
}

bool memory_screen::guard_is_intact() const {
    // Paints over the picture in a copy, so that only stray bytes still differ. The present width,
    // height and extend count: pixels left from a larger picture are taken for stray ones.
    byte_vector rest = memory;
    for (int y = 0; y < height; ++y) {
        for (int x = -extend; x < width; ++x)
            std::fill_n(&rest[offset_of(x, y)], bytes_per_pixel(), unpainted);
    }
    return std::ranges::all_of(rest, [](uint8_t byte) { return byte == unpainted; });
}

bool memory_screen::save(std::string_view path) const {
    // A negative height marks a BMP whose rows run from the top down, as the loop writes them.
    const bmp_info info = bmp_info_header(width, -height, 32);
    byte_vector file = bmp_headers(info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) append_le<uint32_t>(file, pixel(x, y));
    }
    return hostfile_save(path, file);
}

const screen_surface* screen_lock() {
    static screen_surface surface;
    if (screen.lost || screen.memory.empty()) return nullptr;
    const ptrdiff_t first = offset_of(-screen.extend, 0);
    // At 32 bits, an upright surface has an x_step of 4 and a y_step of 645 * 4 = 2580. Turned
    // left these are -2580 and 4, turned right 2580 and -4.
    surface = {.first_pixel = &screen.memory[first],
               .x_step = int32_t(offset_of(1 - screen.extend, 0) - first),
               .y_step = int32_t(offset_of(-screen.extend, 1) - first),
               .width = screen.width,
               .height = screen.height,
               .bits_per_pixel = screen_mode_bytes.bits_per_pixel,
               .extend = screen.extend};
    return &surface;
}

void screen_unlock() {
    if (screen_mode_bytes.palette_changed)
        std::copy_n(host_palette.rgb.begin(), host_palette_slot_count,
                    &screen.slots[host_palette_first_slot]);
    screen_mode_bytes.palette_changed = screen_mode_bytes.clear_borders = false;
    ++screen.presents;
}

void screen_set_width(int width) {
    screen.width = width;
}

void screen_set_height(int height) {
    screen.height = height;
}

void screen_set_extend(int columns) {
    screen.extend = columns;
}

uint16_t screen_pack_colour(uint32_t rgb) {
    // Keeps the top 5, 6 and 5 bits: 0xFF8000 becomes 0xFC00.
    return bit_field(rgb, 19, 5) << 11 | bit_field(rgb, 10, 6) << 5 | bit_field(rgb, 3, 5);
}
