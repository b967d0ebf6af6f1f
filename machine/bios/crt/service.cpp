/*
 * Takes an INT 18h call, finds its function by AH and calls the routine for it, picking arguments
 * out of the guest's registers. Keyboard functions are split off first, and those of the PC-9821
 * are tried last, in that variant alone. An unknown function returns with the registers unchanged.
 */
#include "machine/bios/service.h"

#include "machine/bios/crt/crt.h"
#include "machine/bios/keyboard.h"
#include "machine/core/variant.h"

namespace {

enum function : uint8_t {
    fn_set_text_mode = 0x0A,
    fn_get_text_mode = 0x0B,
    fn_show_text = 0x0C,
    fn_hide_text = 0x0D,
    fn_set_one_area = 0x0E,
    fn_set_areas = 0x0F,
    fn_set_cursor_blink = 0x10,
    fn_show_cursor = 0x11,
    fn_hide_cursor = 0x12,
    fn_move_cursor = 0x13,
    fn_read_font = 0x14,
    fn_clear_text = 0x16,
    fn_start_beep = 0x17,
    fn_stop_beep = 0x18,
    fn_write_font = 0x1A,
    fn_set_kanji_access = 0x1B,
    fn_set_display_mode = 0x30,
    fn_get_display_mode = 0x31,
    fn_show_graphics = 0x40,
    fn_hide_graphics = 0x41,
    fn_set_graphics_mode = 0x42,
    fn_set_palette = 0x43,
    fn_draw_line = 0x47,
    fn_draw_arc = 0x48,
    fn_draw_character = 0x49,
    fn_set_drawing_mode = 0x4A,
    fn_set_256_colours = 0x4D,
};

// Set means silent, so starting the beep clears the bit.
constexpr unsigned beep_off_bit = 3;  // of system port C

void pc9821_service() {
    // Tested before the display modes, because it depends on a flag of its own that its routine
    // checks.
    if (guest::ah == fn_set_256_colours) return crtbios_set_256_colours(guest::ch);
    if (!work_area::display_extension.has(work_area::has_display_modes)) return;
    if (guest::ah == fn_set_display_mode) return crtbios_set_display_mode();
    if (guest::ah == fn_get_display_mode) return crtbios_get_display_mode();
}

}  // namespace

void crtbios_service() {
    using namespace guest;
    if (ah <= kbbios_last_function) return kbbios_service();
    switch (ah) {
    case fn_set_text_mode: return crtbios_mode_set(al);
    // The byte includes the resolution bit that crtbios_mode_set added to the caller's mode.
    case fn_get_text_mode: al = work_area::crt_mode; return;
    case fn_show_text: return crtbios_show_text(true);
    case fn_hide_text: return crtbios_show_text(false);
    case fn_set_one_area: return crtbios_set_one_area(dx);
    // BX:CX points to the table, DH is the first area and DL the number of entries.
    case fn_set_areas: return crtbios_set_areas(bx, cx, dh, dl);
    case fn_set_cursor_blink: return crtbios_set_cursor_blink(al & 1);
    case fn_show_cursor: return crtbios_show_cursor(true);
    case fn_hide_cursor: return crtbios_show_cursor(false);
    case fn_move_cursor: return crtbios_move_cursor(dx);
    case fn_read_font: return crtbios_read_font(dx, bx, cx);
    case fn_clear_text: return crtbios_clear_text(dl, dh);
    case fn_start_beep: return set_system_port_bit(beep_off_bit, false);
    case fn_stop_beep: return set_system_port_bit(beep_off_bit, true);
    case fn_write_font: return crtbios_write_font(dx, bx, cx);
    case fn_set_kanji_access:
        // AL above 1 is ignored instead of being taken as true.
        if (al <= 1) crtbios_set_kanji_access(al);
        return;
    case fn_show_graphics: return crtbios_show_graphics(true);
    case fn_hide_graphics: return crtbios_show_graphics(false);
    case fn_set_graphics_mode: return crtbios_set_graphics_mode(ch);
    case fn_set_palette: return crtbios_set_palette();
    // AH does not select the figure: the kind stored in the block at DS:BX does, so either number
    // can draw a line, box, circle or arc.
    case fn_draw_line:
    case fn_draw_arc: return crtbios_draw_figure();
    case fn_draw_character: return crtbios_draw_character();
    case fn_set_drawing_mode: return crtbios_set_drawing_mode(ch);
    default:
        if constexpr (is_pc9821) pc9821_service();
    }
}
