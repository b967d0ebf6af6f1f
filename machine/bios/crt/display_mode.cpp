/*
 * Sets which lines of the planes are shown, and the timing, clock and colours that go with them.
 * set_display_mode reprograms both GDCs and the CRT controller, for function 30h and for changes
 * into or out of 480 lines; set_graphics_area touches the slave alone. Both set the slave's clock
 * before its area, because the area's parameters depend on the clock flag. The choices stay in the
 * work area, where later calls and function 31h read them back.
 */
#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/gdc/gdc_palette.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/service.h"

using namespace work_area;

namespace {

constexpr uint8_t& grph_flags = gdc_display_flags.grph_flags;

// Which lines of the planes are shown.
enum class area : uint8_t { lower_200, upper_200, all_400, all_480 };

// The values index the timing tables and are compared by size in set_graphics_area, so this order
// must stay.
enum monitor : uint8_t { monitor_15khz, monitor_24khz, monitor_31khz };

constexpr gdc_sync master_syncs[] = {
    {0x10, 0x4E, 0x07, 0x25, 0x0D, 0x0F, 0xC8, 0x94},  // by monitor
    {0x10, 0x4E, 0x07, 0x25, 0x07, 0x07, 0x90, 0x65},
    {0x10, 0x4E, 0x47, 0x0C, 0x07, 0x0D, 0x90, 0x89},
};
constexpr gdc_sync master_syncs_480[] = {
    {0x10, 0x4E, 0x4B, 0x0C, 0x03, 0x06, 0xE0, 0x95},  // 20 rows
    {0x10, 0x4E, 0x4B, 0x0C, 0x03, 0x0B, 0xDB, 0x95},  // 25 rows, which fill 475 lines
    {0x10, 0x4E, 0x4B, 0x0C, 0x03, 0x06, 0xE0, 0x95},  // 30 rows
};

// By monitor, at 2.5 MHz and at 5 MHz. 15 kHz has no 5 MHz timing of its own.
constexpr gdc_sync slave_sync_480{0x02, 0x4E, 0x4B, 0x0C, 0x83, 0x06, 0xE0, 0x95};
constexpr gdc_sync slave_syncs[][2] = {
    {{0x02, 0x26, 0x03, 0x11, 0x86, 0x0F, 0xC8, 0x94}, slave_sync_480},
    {{0x02, 0x26, 0x03, 0x11, 0x83, 0x07, 0x90, 0x65}, {0x02, 0x4E, 0x07, 0x25, 0x87, 0x07, 0x90, 0x65}},
    {{0x02, 0x26, 0x41, 0x0C, 0x83, 0x0D, 0x90, 0x89}, {0x02, 0x4E, 0x47, 0x0C, 0x87, 0x0D, 0x90, 0x89}},
};

// The registers of functions 30h and 31h.
constexpr uint8_t al_fixed_mask = 0xF8;
constexpr uint8_t al_fixed = 0x08;
constexpr uint8_t al_31khz = 0x04;
// These bits of BH must be zero. BH = 31h is area 3 and row count 1: 480 lines with 25 rows.
constexpr uint8_t bh_unused = 0xCC;
enum row_count : uint8_t { rows_20, rows_25, rows_30 };  // in bits 0-1 of BH; the area is in bits 4-5

bool is_31khz() {
    return gdc.mode_bits & mode_31khz;
}

// The 31 kHz switch outranks the board's flag, so set_display_mode has to change it before asking
// here.
monitor present_monitor() {
    if (is_31khz()) return monitor_31khz;
    return graphics_board.has(has_400_lines) ? monitor_24khz : monitor_15khz;
}

area present_area() {
    return area(display_extension & graphics_area);
}

// Has to run before set_slave_area, which reads the clock flag recorded here.
void set_slave_clock(bool at_5mhz, const gdc_sync& sync) {
    gdc.slave.set<gdc_sync>(gdc_param::sync, sync);
    gdc.slave.params[gdc_param::pitch] = at_5mhz ? 80 : 40;
    set_bits(gdc.gdc_clock_bits, gdc_clock_switches, at_5mhz);
    graphics_state.set(gdc_at_5mhz, at_5mhz);
    grph_flags |= plane::geometry;
}

// A 400-line monitor shows each of 200 lines twice.
void set_slave_area(area shown, bool from_middle, bool has_200_lines) {
    // 200 lines of 40 words make 8000 words, where the second half of a plane starts.
    constexpr uint16_t half_plane_words = 8000, image_mode = 0x4000;
    gdc.slave.set<gdc_scroll_area>(gdc_param::pram,
                                   {uint16_t(bits_if(from_middle, half_plane_words)),
                                    uint16_t(bits_if(graphics_state.has(gdc_at_5mhz), image_mode))});
    const bool doubled = has_200_lines && graphics_board.has(has_400_lines);
    set_bits(gdc.mode_ff1, ff1::lines_200, doubled);
    gdc.slave.params[gdc_param::csrform] = doubled;
    display_extension.copy(graphics_area, uint8_t(shown));
}

void switch_256_colours(bool on) {
    gdc_set_256colour_mode(on);
    graphics_state.set(in_256_colours, on);
}

void set_master_timing(const gdc_sync& sync, row_family family, row_count rows) {
    gdc.master.set<gdc_sync>(gdc_param::sync, sync);
    gdc.master.params[gdc_param::pitch] = 80;
    gdc.master.set<gdc_scroll_area>(gdc_param::pram, {});
    crtbios_set_row_shape(family, rows);
    crtc_regs.sur = 1;
    crtc_regs.sdr = 0;
    // Thirty rows set both flags, twenty only the first and twenty-five neither;
    // crtbios_get_display_mode decodes the same pairing.
    crt_mode.set(crt_20_rows, rows != rows_25);
    crt_mode.set(crt_30_rows, rows == rows_30);
}

// Leaves the text screen switched off.
bool set_display_mode(bool at_31khz, area shown, row_count rows) {
    const bool has_480_lines = shown == area::all_480;
    // The checks come before the first change, so a refused call leaves the mode untouched. 480
    // lines need 31 kHz and take 20, 25 or 30 rows; the smaller areas take 20 or 25. Row count 3,
    // which BH can hold, would run past the timing table.
    if (has_480_lines ? !at_31khz || rows > rows_30 : rows > rows_25) return false;

    gdc_flush_fifo(gdc.master);
    gdc_flush_fifo(gdc.slave);
    set_bits(gdc.mode_bits, mode_31khz, at_31khz);
    set_bits(gdc.colour_flags, colour_joined_pages, has_480_lines);
    if (has_480_lines) {
        switch_256_colours(true);
        set_master_timing(master_syncs_480[rows], rows_480_lines, rows);
        set_slave_clock(true, slave_sync_480);
    } else {
        const monitor kind = present_monitor();
        // The clock is kept at 5 MHz here but not raised to it: 400 lines stay fast if they
        // already were, while the 200-line areas fall back to 2.5 MHz and lose 256 colours with
        // it.
        const bool at_5mhz = shown == area::all_400 && graphics_state.has(gdc_at_5mhz);
        if (!at_5mhz) switch_256_colours(false);
        set_master_timing(master_syncs[kind], kind == monitor_15khz ? rows_200_lines : rows_400_lines, rows);
        set_slave_clock(at_5mhz, slave_syncs[kind][at_5mhz]);
    }
    set_slave_area(shown, shown == area::upper_200, shown < area::all_400);

    grph_flags |= plane::redraw;
    copy_bits(gdc_display_flags.text_flags, plane::enabled | plane::geometry | plane::redraw,
              plane::geometry | plane::redraw);
    pccore_screen_update |= update_every_line;
    return true;
}

// Where the DIP switch allows 5 MHz, it is used for 400 lines and only for them.
void set_graphics_area(area shown) {
    const bool at_5mhz = shown == area::all_400;
    if (graphics_state.has(gdc_may_run_at_5mhz) && graphics_state.has(gdc_at_5mhz) != at_5mhz) {
        // At 5 MHz a 15 kHz monitor borrows the 24 kHz timing, since its own entry is the one for
        // 480 lines: max(0, 1) picks slave_syncs[1][1].
        const monitor kind = std::max(present_monitor(), at_5mhz ? monitor_24khz : monitor_15khz);
        set_slave_clock(at_5mhz, slave_syncs[kind][at_5mhz]);
        graphics_state.set(gdc_mode_changed);
    }
    // all_480 arrives here only where there are no display modes to set; it then shows 200 lines
    // from the middle, as upper_200 does.
    set_slave_area(shown, shown == area::upper_200 || shown == area::all_480, shown != area::all_400);
}

}  // namespace

void crtbios_show_graphics(bool on) {
    gdc_flush_fifo(gdc.slave);
    if (on != bool(grph_flags & plane::enabled)) pccore_screen_update |= update_every_line;
    set_bits(grph_flags, plane::enabled, on);
    graphics_board.set(graphics_on, on);
}

void crtbios_set_graphics_mode(uint8_t mode) {
    // Indexed by bits 6 and 7 of the mode: 40h gives 1, the upper 200 lines, and C0h gives 3, all
    // 400.
    constexpr area areas[] = {area::all_480, area::upper_200, area::lower_200, area::all_400};
    const area shown = areas[bit_field(mode, 6, 2)];
    gdc_flush_fifo(gdc.master);
    gdc_flush_fifo(gdc.slave);

    const bool has_modes = is_pc9821 && display_extension.has(has_display_modes);
    // 480 lines also change the master's timing, so entering or leaving them takes a full mode
    // set, with 25 rows and the text screen off afterwards. Below 31 kHz a request for 480 lines
    // is refused and the present mode stays.
    if (has_modes && (shown == area::all_480 || present_area() == area::all_480)) {
        set_display_mode(is_31khz(), shown, rows_25);
    } else {
        set_graphics_area(shown);
    }

    if (shown != area::all_480) gdc_display_flags.disp_page = bool(mode & graphics_mode::second_page);
    grph_flags |= plane::redraw;
    pccore_screen_update |= update_every_line;
}

// Four bytes from DS:BX + 4, with colours 6 and 7 in the first and 0 and 1 in the last.
void crtbios_set_palette() {
    // A byte of 67h gives colour 6 the value 6 and colour 7 the value 7. The counter wraps after
    // the last pair, when it is no longer used.
    for (unsigned colour = 6;
         const uint8_t pair : read_guest_record<digital_registers>(guest::ds, guest::bx + 4)) {
        gdc_palette_digital_set(colour, bit_field(pair, 4, 4));
        gdc_palette_digital_set(colour + 1, bit_field(pair, 0, 4));
        colour -= 2;
    }
}

void crtbios_set_drawing_mode(uint8_t sync_mode) {
    constexpr uint8_t draws_only_in_retrace = 0x10;
    if (graphics_board.has(extended_graphics)) return;
    gdc_flush_fifo(gdc.slave);
    gdc.slave.params[gdc_param::sync] = sync_mode;
    graphics_state.set(gdc_mode_changed, !(sync_mode & draws_only_in_retrace));
    grph_flags |= plane::geometry;
}

void crtbios_set_display_mode() {
    using namespace guest;
    constexpr uint8_t mode_was_set = 0x05;
    const bool done =
        (al & al_fixed_mask) == al_fixed && !(bh & bh_unused) &&
        set_display_mode(al & al_31khz, area(bit_field(bh, 4, 2)), row_count(bit_field(bh, 0, 2)));
    ah = done ? mode_was_set : 0;
    // Success gives AH = 05h with AL and BH zero, failure AH = 0 with both 1.
    al = bh = !done;
}

// Builds the registers in the form function 30h accepts, so a program can save a mode and set it
// again. 31 kHz, 400 lines and 25 rows give AL = 0Ch and BH = 21h.
void crtbios_get_display_mode() {
    guest::al = al_fixed | bits_if(is_31khz(), al_31khz);
    guest::bh = uint8_t(present_area()) << 4 | bits_if(!crt_mode.has(crt_20_rows), rows_25) |
                bits_if(crt_mode.has(crt_30_rows), rows_30);
}

// 0 switches them off, 1 on.
void crtbios_set_256_colours(uint8_t choice) {
    if (!graphics_extension.has(has_256_colours) || present_area() != area::all_400) return;
    if (choice <= 1) switch_256_colours(choice);
    if (choice != 1) graphics_state.set(gdc_at_5mhz);
}
