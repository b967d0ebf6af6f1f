// The two graphic display controllers and the mode registers around them. The master scans the text screen
// and sets the frame's timing; the slave scans the graphics screen and draws figures.
//
//   master slave
//   60h    A0h   write  parameter             read  status
//   62h    A2h   write  command               read  data
//   64h          write  raise IRQ 2 at the next retrace
//   68h          mode flip-flop 1: 2n clears bit n, 2n + 1 sets it
//   6Ah          mode flip-flop 2 likewise, and further switches
//   6Eh          write  0 or 1: the 8 x 8 font's lines are shown twice, or once
//          A4h   the page shown
//          A6h   the page drawn on
//   9A0h         PC-9821: write the number of a mode bit, read the bit
//   9A8h         PC-9821: bit 0 selects 31 kHz
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "display/hardware/changes.h"
#include "display/hardware/gdc/gdc_unit.h"
#include "machine/core/variant.h"

// Bits of `mode_ff1`.
namespace ff1 {
inline constexpr uint8_t semigraphics = 0x01;  // attribute bit 4 selects them, and no vertical line
inline constexpr uint8_t monochrome = 0x02;
inline constexpr uint8_t columns_40 = 0x04;
inline constexpr uint8_t font_8x16 = 0x08;
inline constexpr uint8_t lines_200 = 0x10;  // no graphics on odd lines
inline constexpr uint8_t kanji_access = 0x20;
inline constexpr uint8_t memsw_permit = 0x40;
inline constexpr uint8_t display_on = 0x80;
}  // namespace ff1

// Bits of `mode_ff2`.
namespace ff2 {
inline constexpr uint8_t analog = 0x01;
inline constexpr uint8_t egc = 0x04;
inline constexpr uint8_t permit = 0x08;  // the EGC and 256 colours may be switched
}  // namespace ff2

// Bits of `gdc_clock_bits`.
inline constexpr uint8_t gdc_clock_switches = 0x03;
inline constexpr uint8_t gdc_clock_5mhz = 0x80;  // both switches were set when the last frame was drawn

// Bits of `display_mode`.
inline constexpr uint8_t display_single_font_lines = 0x01;
inline constexpr uint8_t display_15khz = 0x02;

// Bits of `mode_bits`.
inline constexpr uint8_t mode_aligned_text = 0x01;  // text is not shifted left of the graphics
inline constexpr uint8_t mode_analog_board = 0x02;
inline constexpr uint8_t mode_plasma_display = 0x04;
inline constexpr uint8_t mode_31khz = 0x80;

// Bits of `colour_flags`.
inline constexpr uint32_t colour_analog = 0x01;
inline constexpr uint32_t colour_256 = 0x02;
inline constexpr uint32_t colour_joined_pages = 0x04;  // 256-colour memory is one page of 512 KB

// The bits of the status port that `draw_busy` and `vsync_status` hold.
inline constexpr uint8_t gdc_status_drawing = 0x08;
inline constexpr uint8_t gdc_status_retrace = 0x20;

// Register r holds colour r in its high nibble and colour r + 4 in its low one.
using digital_registers = std::array<uint8_t, 4>;

// Levels 0-15, in the low nibble of each component's byte.
enum analog_component : uint8_t { analog_blue, analog_green, analog_red };
using analog_colour = std::array<uint8_t, 4>;
using analog_registers = std::array<analog_colour, 16>;

// Components in the order of their ports, AAh to AEh.
enum port_component : uint8_t { port_green, port_red, port_blue };

struct gdc_state {
    gdc_unit master;
    gdc_unit slave;
    uint8_t mode_ff1;
    uint8_t mode_ff2;
    uint8_t gdc_clock_bits;
    uint8_t display_mode;
    uint8_t reserved0;
    uint8_t draw_busy;
    uint8_t vsync_status;
    uint8_t vsync_irq_armed;
    uint8_t mode_bits;
    uint8_t kanji_mask;  // ANDed with the high byte of a text code; 0 shows every cell as a single byte
    uint8_t mode_index;
    uint8_t reserved1;
    uint32_t colour_flags;
    uint32_t palette_index;
    digital_registers digital_palette;
    analog_registers analog_palette;

    // In processor clocks
    uint32_t display_clocks;
    uint32_t retrace_clocks;
    uint32_t line_clocks;
    uint32_t line_display_clocks;

    uint32_t line_rate;  // in Hz
    uint32_t frame_rate_x10;

    // PC-9821 only; by port_component
    std::array<std::array<uint8_t, 3>, 16> analog_readback;
    std::array<std::array<uint8_t, 4>, 256> palette256;

    bool is_monochrome() const { return mode_ff1 & ff1::monochrome; }
    bool has_40_columns() const { return mode_ff1 & ff1::columns_40; }
    bool is_digital() const { return !(colour_flags & (colour_analog | colour_256)); }
    bool is_256_colours() const { return is_pc9821 && (colour_flags & colour_256); }
    bool has_joined_pages() const { return is_256_colours() && (colour_flags & colour_joined_pages); }
};
extern gdc_state gdc;

inline constexpr size_t gdc_saved_size = is_pc9821 ? sizeof(gdc_state) : offsetof(gdc_state, analog_readback);
static_assert(gdc_saved_size == (is_pc9821 ? 1840 : 768));

// Everything as the firmware leaves it at power-on, with both planes off.
void gdc_cold_start_state();

// Works out the frame's timing from the master's SYNC parameters and the monitor.
void gdc_update_timing();

// After a change of `ff1::kanji_access` or of the `uPD72020` setting.
void gdc_update_kanji_mask();

void gdc_set_256colour_mode(bool on);

// The frame loop's calls at the two edges of the vertical retrace.
void gdc_begin_retrace();
void gdc_end_retrace();

void gdc_reset();
void gdc_bind();
[[nodiscard]] bool gdc_state_is_valid();
