// The host's colours for everything that the picture can show.
#pragma once

#include <array>
#include <cstdint>

#include "display/hardware/gdc/gdc.h"

// Where each range of `host_palette` starts. A range of text has its background first, then the eight
// colours.
namespace palette_entry {
inline constexpr unsigned odd_line_text = 0;     // the 200-line mode's odd lines
inline constexpr unsigned dimmed_graphics = 10;  // the same lines with `skipline`
inline constexpr unsigned graphics = 26;         // indexed by text pixel + graphics pixel
inline constexpr unsigned blank = 42;            // which is black text
inline constexpr unsigned extend_text = 170;
inline constexpr unsigned text_256 = 180;
inline constexpr unsigned extend_text_256 = 190;
inline constexpr unsigned graphics_256 = 200;
inline constexpr unsigned count = is_pc9821 ? 456 : 184;
}  // namespace palette_entry

struct host_colours {
    std::array<uint32_t, palette_entry::count> rgb;     // 0x00RRGGBB
    std::array<uint16_t, palette_entry::count> packed;  // for a 16-bit screen, while there is one
};
extern host_colours host_palette;

// An 8-bit screen holds this many entries, the extend column's included, in the slots from the first on.
inline constexpr unsigned host_palette_first_slot = 16;
inline constexpr unsigned host_palette_slot_count = palette_entry::extend_text + 9;

// Bits of the `LCD_MODE` setting.
inline constexpr uint8_t lcd_mode_on = 0x01;
inline constexpr uint8_t lcd_mode_reversed = 0x02;

// The graphics colours that are lit in monochrome mode: FFh or 0.
extern std::array<uint8_t, 16> mono_mask;

// After a change of `skplight`; and of `BG_COLOR`, `FG_COLOR` or `LCD_MODE`.
void palette_make_levels();
void palette_make_lcd_gradient();

// Builds the graphics colours from the registers, and the text colours too if asked.
void palette_rebuild(bool text);

// The sixteen graphics colours alone, from a palette that need not be the present one.
void palette_make_analog(const analog_registers& registers);
