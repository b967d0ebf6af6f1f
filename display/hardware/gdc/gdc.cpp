/*
 * Takes the guest's writes to the mode ports, keeps the state behind them and passes the effects
 * on. A write changes `gdc` or the display flags and marks what must follow: a redraw, new
 * geometry, a changed palette, lines to update, or another memory mode for the processor's
 * accesses. `gdc_reset` clears the state and sets the power-on values, while `gdc_bind` works out
 * the timing and attaches the ports. At the edges of each retrace the frame loop has the units'
 * queued commands processed, and the interrupt that port 64h arms is raised.
 */
#include "display/hardware/gdc/gdc.h"

#include <utility>

#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc_palette.h"
#include "display/hardware/vram.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "machine/core/wiring.h"

gdc_state gdc;

namespace {

// The EGC takes its draw page from the same object, so a write to port A6h redirects its accesses
// too.
constexpr display_flags& flags = gdc_display_flags;

// What port 6Ah takes beyond its flip-flop. The value turns a switch off, and the next value turns it on.
enum mode_switch : uint8_t {
    switch_256_colours = 0x20,
    switch_aligned_text = 0x40,
    switch_joined_pages = 0x68,
    switch_aligned_text_too = 0x80,
    switch_clock_1 = 0x82,
    switch_clock_2 = 0x84,
};

void write_mode_ff1(uint16_t, uint8_t value) {
    if (value >= 16) return;
    // The upper bits number the flip-flop and bit 0 is its new value: 0Fh sets bit 7, 0Eh clears
    // it.
    const uint8_t addressed = bit(value / 2);
    set_bits(gdc.mode_ff1, addressed, value & 1);

    // `addressed` has a single bit, so each test asks whether it is one of a set. The work is
    // marked even if the bit already had this value.
    if (addressed & (ff1::semigraphics | ff1::monochrome | ff1::columns_40 | ff1::lines_200))
        flags.grph_flags |= plane::redraw;
    if (addressed & (ff1::semigraphics | ff1::columns_40 | ff1::font_8x16)) flags.text_flags |= plane::redraw;
    if (addressed == ff1::monochrome) flags.palette_changed = true;
    // Reads `mode_ff1`, so it has to follow the change above.
    if (addressed == ff1::kanji_access) gdc_update_kanji_mask();
    if (addressed & (ff1::lines_200 | ff1::display_on)) pccore_screen_update |= update_every_line;
    flags.memsw_permit = gdc.mode_ff1 & ff1::memsw_permit;
}

void set_mode_ff2(uint8_t addressed, bool on) {
    // The XOR below relies on this: it would flip a bit that already has the wanted value.
    if (on == bool(gdc.mode_ff2 & addressed)) return;
    flags.mode_ff2_copy = gdc.mode_ff2 ^= addressed;

    // Without the analog board the flip-flop still changes and reads back, but the colours and
    // plane E stay as they are.
    if (addressed == ff2::analog && (gdc.mode_bits & mode_analog_board)) {
        set_bits(gdc.colour_flags, colour_analog, on);
        flags.palette_changed = true;
        vramctl_change_mode(vram_plane_e, bits_if(on, vram_plane_e));
    }
    // The permit bit counts at the moment of the switch, and the charger must be an EGC.
    if (addressed == ff2::egc && (gdc.mode_ff2 & ff2::permit) && grcg.charger_type == charger::egc)
        vramctl_change_mode(vram_egc, bits_if(on, vram_egc));
}

void join_pages(bool on) {
    if (on == bool(gdc.colour_flags & colour_joined_pages)) return;
    // Kept even while 256 colours are off; `has_joined_pages` asks for both.
    gdc.colour_flags ^= colour_joined_pages;
    flags.grph_flags |= plane::redraw;
    pccore_screen_update |= update_every_line;
}

void write_mode_ff2(uint16_t, uint8_t value) {
    const bool on = value & 1;
    // These work as on port 68h: 07h sets the permit bit, 06h clears it.
    if (value < 8) return set_mode_ff2(bit(value / 2), on);

    // Without bit 0, the off and on values of a switch meet in one case: 20h and 21h both reach
    // the first.
    switch (value & ~1) {
    case switch_256_colours:
        if (is_pc9821 && (gdc.mode_ff2 & ff2::permit)) gdc_set_256colour_mode(on);
        break;
    case switch_joined_pages:
        if (is_pc9821) join_pages(on);
        break;
    case switch_aligned_text:
    case switch_aligned_text_too:
        set_bits(gdc.mode_bits, mode_aligned_text, on);
        flags.text_flags |= plane::geometry;
        break;
    case switch_clock_1:
    case switch_clock_2:
        // Halving drops the on/off bit: 82h and 83h give bit 0, 84h and 85h give bit 1.
        set_bits(gdc.gdc_clock_bits, bit((value - switch_clock_1) / 2), on);
        flags.grph_flags |= plane::geometry;
        break;
    }
}

void write_font_lines(uint16_t, uint8_t value) {
    if (value > 1) return;
    set_bits(gdc.display_mode, display_single_font_lines, value);
    flags.text_flags |= plane::redraw;
}

void write_display_page(uint16_t, uint8_t value) {
    const uint8_t page = value & 1;
    // Selecting the page that is already shown costs no update.
    if (std::exchange(flags.disp_page, page) != page) pccore_screen_update |= update_every_line;
}

void write_draw_page(uint16_t, uint8_t value) {
    const uint8_t page = value & 1;
    // The page number is passed as the new state of the flag, which relies on `vram_page_1` being
    // bit 0.
    if (std::exchange(flags.draw_page, page) != page) vramctl_change_mode(vram_page_1, page);
}

void write_monitor_rate(uint16_t, uint8_t value) {
    if (bool(value & 1) == bool(gdc.mode_bits & mode_31khz)) return;
    gdc.mode_bits ^= mode_31khz;
    flags.text_flags |= plane::geometry;
}

// The bool result brings bits from different places down to 0 or 1, such as 80h for the display.
// Numbers without a case read as 0.
bool indexed_mode_bit() {
    switch (gdc.mode_index) {
    case 1: return gdc.is_monochrome();
    case 2: return gdc.mode_ff1 & ff1::lines_200;
    case 3: return gdc.mode_ff1 & ff1::display_on;
    case 4: return gdc.mode_ff2 & ff2::analog;
    case 5: return gdc.mode_bits & mode_aligned_text;
    case 7: return gdc.mode_ff2 & ff2::egc;
    case 8: return gdc.mode_ff2 & ff2::permit;
    case 9: return bit_is_set(gdc.gdc_clock_bits, 0);
    case 10: return gdc.colour_flags & colour_256;
    case 11: return true;
    case 13: return gdc.colour_flags & colour_joined_pages;
    default: return false;
    }
}

uint8_t read_indexed_mode(uint16_t) {
    // The second clock switch shows in bit 1 whatever the number: with both switches on, number 9
    // reads as 3. Number 0 gives all ones instead.
    return gdc.mode_index == 0 ? 0xFF : (gdc.gdc_clock_bits & bit(1)) | indexed_mode_bit();
}

// With the register as a template argument, each use is a plain function of the kind that a port
// takes as its handler.
template <uint8_t gdc_state::*Register>
uint8_t read_register(uint16_t) {
    return gdc.*Register;
}

// ---- Power-on

struct monitor_preset {
    gdc_sync master_sync;
    gdc_sync slave_sync;
    std::array<uint8_t, 3> master_csrform;
};

constexpr monitor_preset preset_15khz{{0x10, 0x4E, 0x07, 0x25, 0x0D, 0x0F, 0xC8, 0x94},
                                      {0x06, 0x26, 0x03, 0x11, 0x86, 0x0F, 0xC8, 0x94},
                                      {0x07, 0xC0, 0x3B}};
constexpr monitor_preset preset_24khz{{0x10, 0x4E, 0x07, 0x25, 0x07, 0x07, 0x90, 0x65},
                                      {0x06, 0x26, 0x03, 0x11, 0x83, 0x07, 0x90, 0x65},
                                      {0x0F, 0xC0, 0x7B}};

void preset_units(const monitor_preset& preset) {
    constexpr uint8_t sync_draw_in_retrace = 0x10;
    gdc.master.set<gdc_sync>(gdc_param::sync, preset.master_sync);
    gdc.master.set<std::array<uint8_t, 3>>(gdc_param::csrform, preset.master_csrform);
    gdc.master.params[gdc_param::pitch] = 80;
    gdc_vector_defaults(gdc.master);

    gdc.slave.set<gdc_sync>(gdc_param::sync, preset.slave_sync);
    // ORed in after the preset, which would overwrite it: the first byte goes from 06h to 16h.
    gdc.slave.params[gdc_param::sync] |= bits_if(dip::basic_graphics.is_off(), sync_draw_in_retrace);
    gdc.slave.params[gdc_param::pitch] = 40;
    gdc_vector_defaults(gdc.slave);
}

}  // namespace

// Works on the state that it finds: `mode_bits` is left alone, and only some of the colour and
// flip-flop bits are cleared. A full restart goes through `gdc_reset`, which zeroes everything
// first.
void gdc_cold_start_state() {
    if (dip::standard_display.is_off()) {
        preset_units(preset_15khz);
        gdc.mode_ff1 = ff1::display_on;
        gdc.display_mode = display_15khz | display_single_font_lines;
    } else {
        preset_units(preset_24khz);
        gdc.mode_ff1 = ff1::display_on | ff1::lines_200 | ff1::font_8x16;
        gdc.slave.params[gdc_param::csrform] = 1;  // each line of graphics takes two of the screen
    }

    gdc.colour_flags &= ~(colour_analog | colour_256);
    gdc.gdc_clock_bits = 0;
    // Agrees with `gdc_update_kanji_mask`, as both settings of `mode_ff1` above leave kanji access
    // off.
    gdc.kanji_mask = 0xFF;
    flags.disp_page = flags.draw_page = 0;
    flags.mode_ff2_copy = gdc.mode_ff2 &= ~(ff2::analog | ff2::egc | ff2::permit);
    // The memory mode is kept apart from `gdc`, so it has to be told separately of the page and
    // the modes switched off above.
    vramctl_change_mode(vram_page_1 | vram_egc | vram_plane_e | vram_256_colours, 0);
    gdc_palette_cold_start();

    pccore_screen_update |= update_every_line;
    flags.text_flags = flags.grph_flags = plane::geometry | plane::redraw;
}

void gdc_update_kanji_mask() {
    // The mask is 0 only with kanji access on and the uPD72020 setting off, so a change of either
    // calls for this function.
    const uint8_t mask = !machine_config.uPD72020 && (gdc.mode_ff1 & ff1::kanji_access) ? 0x00 : 0xFF;
    if (std::exchange(gdc.kanji_mask, mask) != mask) flags.text_flags |= plane::redraw;
}

// Marks all the work even if the mode stays the same, and does not look at the permit bit; the
// handler of port 6Ah tests that before it calls.
void gdc_set_256colour_mode(bool on) {
    set_bits(gdc.colour_flags, colour_256, on);
    flags.grph_flags |= plane::geometry | plane::redraw;
    flags.palette_changed = true;
    vramctl_change_mode(vram_256_colours, bits_if(on, vram_256_colours));
}

void gdc_arm_retrace_interrupt() {
    // Good for one interrupt: the next `gdc_begin_retrace` uses it up.
    gdc.vsync_irq_armed = true;
}

void gdc_begin_retrace() {
    gdc_process_fifo(gdc.master);
    gdc.vsync_status = gdc_status_retrace;
    if (std::exchange(gdc.vsync_irq_armed, false)) pic_raise_irq(irq_retrace);
}

void gdc_end_retrace() {
    gdc_process_fifo(gdc.slave);
    gdc.vsync_status = 0;

    // An interrupt that the guest has not taken by now is put off until the next retrace.
    if (bit_is_set(pic.master.irr, irq_retrace)) {
        // Once withdrawn and armed again, the request is raised anew by `gdc_begin_retrace`, and
        // does not reach the guest in the middle of a frame.
        pic_clear_irq(irq_retrace);
        gdc_arm_retrace_interrupt();
    }
}

void gdc_reset() {
    gdc = {};
    flags = {};
    palette_event_list.count = palette_event_log::closed;
    // Has to follow the zeroing above; `gdc_cold_start_state` then leaves these bits as they are.
    gdc.mode_bits = bits_if(is_pc9821 || machine_config.color16b, mode_analog_board) |
                    bits_if(!dip::no_plasma_display.is_off(), mode_plasma_display);
    gdc_cold_start_state();
}

void gdc_bind() {
    gdc_update_timing();
    gdc_units_bind();
    gdc_palette_bind();

    const auto attach = [](uint8_t port, io_out_handler out, io_in_handler in = nullptr) {
        ioport_attach_out_lowdecode(port, 0xFF, {out});
        ioport_attach_in_lowdecode(port, 0xFF, {in});
    };
    // Any value arms the interrupt.
    attach(0x64, [](uint16_t, uint8_t) { gdc_arm_retrace_interrupt(); });
    attach(0x68, write_mode_ff1, read_register<&gdc_state::mode_ff1>);
    attach(0x6A, write_mode_ff2, read_register<&gdc_state::mode_ff2>);
    attach(0x6E, write_font_lines);
    attach(0xA4, write_display_page, [](uint16_t) { return flags.disp_page; });
    attach(0xA6, write_draw_page, [](uint16_t) { return flags.draw_page; });

    if constexpr (is_pc9821) {
        ioport_attach_out(0x9A0, [](uint16_t, uint8_t value) { gdc.mode_index = value; });
        ioport_attach_in(0x9A0, read_indexed_mode);
        ioport_attach_out(0x9A8, write_monitor_rate);
        // Brings bit 7 down to bit 0, where the write takes it from, so 80h reads as 1.
        ioport_attach_in(0x9A8, [](uint16_t) -> uint8_t { return bool(gdc.mode_bits & mode_31khz); });
    }
}

bool gdc_state_is_valid() {
    // `palette_index` is 32 bits wide but picks one of 256 entries, so a state that holds 256 or
    // more is refused.
    return gdc_unit_is_valid(gdc.master) && gdc_unit_is_valid(gdc.slave) &&
           gdc.palette_index < gdc.palette256.size();
}
