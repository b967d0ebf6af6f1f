#include "machine/bios/service.h"

#include "machine/bios/crt/crt.h"
#include "machine/bios/keyboard.h"
#include "machine/core/variant.h"

namespace {

constexpr unsigned beep_off_bit = 3;  // of system port C

void pc9821_service() {
    if (guest::ah == 0x4D) return crtbios_set_256_colours(guest::ch);
    if (!work_area::display_extension.has(work_area::has_display_modes)) return;
    if (guest::ah == 0x30) return crtbios_set_display_mode();
    if (guest::ah == 0x31) return crtbios_get_display_mode();
}

}  // namespace

void crtbios_service() {
    using namespace guest;
    if (ah <= kbbios_last_function) return kbbios_service();
    switch (ah) {
    case 0x0A: return crtbios_mode_set(al);
    case 0x0B: al = work_area::crt_mode; return;
    case 0x0C: return crtbios_show_text(true);
    case 0x0D: return crtbios_show_text(false);
    case 0x0E: return crtbios_set_one_area(dx);
    case 0x0F: return crtbios_set_areas(bx, cx, dh, dl);
    case 0x10: return crtbios_set_cursor_blink(al & 1);
    case 0x11: return crtbios_show_cursor(true);
    case 0x12: return crtbios_show_cursor(false);
    case 0x13: return crtbios_move_cursor(dx);
    case 0x14: return crtbios_read_font(dx, bx, cx);
    case 0x16: return crtbios_clear_text(dl, dh);
    case 0x17: return set_system_port_bit(beep_off_bit, false);
    case 0x18: return set_system_port_bit(beep_off_bit, true);
    case 0x1A: return crtbios_write_font(dx, bx, cx);
    case 0x1B:
        if (al <= 1) crtbios_set_kanji_access(al);
        return;
    case 0x40: return crtbios_show_graphics(true);
    case 0x41: return crtbios_show_graphics(false);
    case 0x42: return crtbios_set_graphics_mode(ch);
    case 0x43: return crtbios_set_palette();
    case 0x47:
    case 0x48: return crtbios_draw_figure();
    case 0x49: return crtbios_draw_character();
    case 0x4A: return crtbios_set_drawing_mode(ch);
    default:
        if constexpr (is_pc9821) pc9821_service();
    }
}
