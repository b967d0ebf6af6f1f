/*
 * Computes the host's colours and keeps them in `host_palette`, with a range of entries for each
 * way that a pixel can be shown. `palette_rebuild` picks the builder for the present graphics
 * mode; the builders turn registers into levels of red, green and blue, or into a shade of the
 * LCD, and store them with `set_entry`. They read the level tables and the LCD gradient, so
 * `palette_make_levels` and `palette_make_lcd_gradient` have to run before them. A rebuild ends by
 * having the screen's colours or all its lines brought up to date.
 */
#include "display/render/palette.h"

#include <utility>

#include "display/hardware/gdc/gdc_palette.h"
#include "display/render/picture.h"
#include "machine/core/host.h"

host_colours host_palette;
std::array<uint8_t, 16> mono_mask;

namespace {

namespace entry = palette_entry;

constexpr unsigned digital_colours = 8;
constexpr unsigned graphics_colours = 16;

// A colour as the monitor is given it: levels 0-15.
struct levels {
    unsigned red, green, blue;
};

using level_table = std::array<uint8_t, 16>;
level_table analog_levels;
level_table analog_levels_dim;
std::array<uint32_t, 15> lcd_gradient;

// The LCD's shade for each mix of three strengths of blue, red and green, blue changing fastest.
constexpr uint8_t lcd_steps[27] = {0, 1, 2,  3,  5,  2,  4,  4,  6,  //
                                   7, 9, 2,  11, 13, 2,  4,  4,  6,  //
                                   8, 8, 10, 8,  8,  10, 12, 12, 14};

constexpr uint32_t make_rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return red << 16 | green << 8 | blue;
}

bool is_lcd() {
    return machine_config.LCD_MODE & lcd_mode_on;
}

levels levels_of_digital(unsigned colour) {
    // Bit 0 is blue, bit 1 red and bit 2 green: colour 6 has red and green at 15 and no blue.
    const auto level = [&](unsigned index) { return bits_if(bit_is_set(colour, index), 15); };
    return {.red = level(1), .green = level(2), .blue = level(0)};
}

levels levels_of_analog(const analog_colour& colour) {
    return {colour[analog_red] % 16u, colour[analog_green] % 16u, colour[analog_blue] % 16u};
}

uint32_t rgb_of(levels colour, const level_table& table = analog_levels) {
    return make_rgb(table[colour.red], table[colour.green], table[colour.blue]);
}

uint32_t lcd_shade_of_digital(unsigned colour) {
    // Colours 0-7 take the even shades, so colour 7 gets entry 14, the last of the gradient.
    return lcd_gradient[2 * colour];
}

uint32_t lcd_shade_of_analog(levels colour) {
    // Levels 0-3, 4-10 and 11-15 have strength 0, 1 and 2. Red 15, green 5 and blue 0 give 0 + 3 *
    // 2 + 9 * 1 = 15, and `lcd_steps[15]` is shade 4.
    const auto strength = [](unsigned level) { return (level >= 4) + (level >= 11); };
    return lcd_gradient[lcd_steps[strength(colour.blue) + 3 * strength(colour.red) +
                                  9 * strength(colour.green)]];
}

void set_entry(unsigned index, uint32_t rgb) {
    host_palette.rgb[index] = rgb;
    if (screen_mode_bytes.bits_per_pixel == 16) host_palette.packed[index] = screen_pack_colour(rgb);
}

void set_graphics_colour(unsigned index, levels colour, uint32_t lcd_shade) {
    const uint32_t dimmed = is_lcd() ? lcd_shade : rgb_of(colour, analog_levels_dim);
    set_entry(entry::graphics + index, is_lcd() ? lcd_shade : rgb_of(colour));
    set_entry(entry::dimmed_graphics + index, dimmed);
    // With `skipline`, odd lines without graphics take their background from this entry, so it
    // follows the dimmed colour 0.
    if (index == 0 && machine_config.skipline) set_entry(entry::odd_line_text, dimmed);
}

void palette_make_digital(const digital_registers& registers) {
    for (unsigned index = 0; index < graphics_colours; ++index) {
        const unsigned colour = digital_colour(registers, index);
        set_graphics_colour(index, levels_of_digital(colour), lcd_shade_of_digital(colour));
    }
}

void palette_make_text() {
    for (unsigned colour = 0; colour < digital_colours; ++colour) {
        const uint32_t plain = rgb_of(levels_of_digital(colour));
        const uint32_t rgb = is_lcd() ? lcd_shade_of_digital(colour) : plain;
        // The sum of the text and graphics pixels picks the entry, so a text colour fills sixteen
        // equal ones to hide whatever is beneath: colour 2 has 26 + 48 = 74 up to 89.
        for (unsigned beneath = 0; beneath < graphics_colours; ++beneath)
            set_entry(entry::graphics + lit_text_pixel(colour) + beneath, rgb);
        for (const unsigned range : {entry::odd_line_text, entry::extend_text}) {
            if (colour == 0) set_entry(range, rgb);
            set_entry(range + 1 + colour, rgb);
        }
        // Without `is_pc9821` the palette has only 184 entries, and these ranges would run past
        // its end.
        if (is_pc9821) {
            for (const unsigned range : {entry::text_256, entry::extend_text_256})
                set_entry(range + 1 + colour, plain);
        }
    }
}

void palette_make_256() {
    for (unsigned index = entry::graphics_256; const auto& colour : gdc.palette256)
        set_entry(index++, make_rgb(colour[port_red], colour[port_green], colour[port_blue]));
    set_entry(entry::extend_text_256, host_palette.rgb[entry::graphics_256]);
}

// A monochrome monitor is wired to the top bit of green.
void palette_make_mono() {
    std::array<uint8_t, graphics_colours> mask;
    for (unsigned index = 0; index < mask.size(); ++index) {
        const levels colour = gdc.is_digital() ? levels_of_digital(digital_colour(gdc.digital_palette, index))
                                               : levels_of_analog(gdc.analog_palette[index]);
        // Green levels 8-15 are lit, 0-7 are dark.
        mask[index] = bits_if(bit_is_set(colour.green, 3), 0xFF);
    }
    // `draw_line` works the mask into the line buffer, so after a change the graphics must be
    // rendered again; converting the old lines would not show it. An equal mask costs nothing.
    if (std::exchange(mono_mask, mask) != mask) gdc_display_flags.grph_flags |= plane::redraw;
}

// An 8-bit screen changes its colours in place; on any other, every line has to be converted again.
void palette_notify_changed() {
    if (screen_mode_bytes.bits_per_pixel == 8) {
        screen_mode_bytes.palette_changed = true;
    } else {
        mark_lines_stale();
    }
}

}  // namespace

void palette_make_levels() {
    const unsigned brightness = std::min<unsigned>(machine_config.skplight, 255);
    for (unsigned level = 0; level < analog_levels.size(); ++level) {
        analog_levels[level] = level * 17;
        // With a `skplight` of 128, level 8 is 136 in full and 136 * 128 / 255 = 68 dimmed.
        analog_levels_dim[level] = level * 17 * brightness / 255;
    }
}

void palette_make_lcd_gradient() {
    uint32_t from = machine_config.BG_COLOR;
    uint32_t to = machine_config.FG_COLOR;
    if (machine_config.LCD_MODE & lcd_mode_reversed) std::swap(from, to);

    constexpr unsigned last = lcd_gradient.size() - 1;
    // Step 0 is exactly `from` and step 14 exactly `to`. A byte that goes from 0 to 255 is 127 at
    // step 7.
    for (unsigned step = 0; step <= last; ++step) {
        const auto mix = [&](unsigned i) {
            return (byte_at(from, i) * (last - step) + byte_at(to, i) * step) / last;
        };
        lcd_gradient[step] = make_rgb(mix(2), mix(1), mix(0));
    }
}

// Unlike `palette_rebuild`, this marks no lines and leaves `palette_changed` alone, so new colours
// do not reach the screen by this call alone.
void palette_make_analog(const analog_registers& registers) {
    for (unsigned index = 0; index < graphics_colours; ++index) {
        const levels colour = levels_of_analog(registers[index]);
        set_graphics_colour(index, colour, lcd_shade_of_analog(colour));
    }
}

void palette_rebuild(bool text) {
    // The text goes first: it also writes the background of the odd lines, which colour 0 of the
    // graphics has to replace when `skipline` is set.
    if (text) palette_make_text();
    if (gdc.is_256_colours()) {
        palette_make_256();
    } else if (gdc.is_monochrome()) {
        // In this mode the line buffer holds colours taken from the text, so the palette registers
        // decide only the mask.
        palette_make_digital(digital_identity);
        palette_make_mono();
    } else if (gdc.is_digital()) {
        palette_make_digital(gdc.digital_palette);
    } else {
        palette_make_analog(gdc.analog_palette);
    }
    palette_notify_changed();
}
