// The screen option sheet.
#include "frontend/resources/dialogs/screen_options.h"

#include "display/hardware/changes.h"
#include "display/hardware/gdc/gdc.h"
#include "display/render/frame.h"
#include "display/render/palette.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/resources/ids.h"

namespace {

// Runs when the page opens and when the LCD box is clicked. It reads the box, as the setting may
// not hold the new choice yet.
void enable_reverse(HWND page) {
    control_enable(page, IDC_LCD_REVERSE, control_is_checked(page, IDC_LCD));
}

dialog_form video_page(machine_settings& machine) {
    // IDC_LCD is bound twice: the check stores its bit, and the button binding only reacts to the
    // click. The two LCD boxes keep separate bits of the same LCD_MODE byte.
    return {
        .template_id = IDD_SCREEN_VIDEO,
        .bindings =
            {
                bind_check(IDC_SKIPLINE, machine.skipline).then(palette_make_levels),
                bind_slider(IDC_SKIPLINE_RATIO, IDC_SKIPLINE_RATIO + 1, machine.skplight, {0, 255})
                    .then(palette_make_levels),
                bind_check(IDC_LCD, {machine.LCD_MODE, lcd_mode_on}).then(palette_make_lcd_gradient),
                bind_check(IDC_LCD_REVERSE, {machine.LCD_MODE, lcd_mode_reversed})
                    .then(palette_make_lcd_gradient),
                bind_button(IDC_LCD, enable_reverse),
            },
        .on_open = enable_reverse,
        .on_apply =
            [](HWND, bool any_changed) {
                if (any_changed) vdraw_redraw_all();
            },
    };
}

void redraw_graphics() {
    gdc_display_flags.grph_flags |= plane::redraw;
}

void gdc_changed() {
    gdc_update_kanji_mask();
    redraw_graphics();
}

// A PC-9821 always has the EGC and 16 colours. The page shows them, and has nothing of them to store.
void show_fixed_chips(HWND page) {
    control_set_checked(page, IDC_CHARGER_EGC, true);
    control_set_checked(page, IDC_16_COLOURS, true);
    // Relies on consecutive ids from the group up to the 16 colours box, which is disabled too.
    for (int id = IDC_CHARGER_GROUP; id <= IDC_16_COLOURS; ++id) control_enable(page, id, false);
}

dialog_form chip_page(machine_settings& machine) {
    constexpr uint8_t charger_bits = 0x03;
    dialog_form page{
        .template_id = IDD_SCREEN_CHIP,
        .bindings = {bind_radios(IDC_GDC_7220, machine.uPD72020, {false, true}).then(gdc_changed)},
    };
    // The charger and colour controls get bindings only where there is a choice, so on a PC-9821
    // this page leaves both settings as they are.
    if constexpr (is_pc9821) {
        page.on_open = show_fixed_chips;
    } else {
        page.bindings.push_back(bind_radios(IDC_CHARGER_NONE, {machine.GRCG_EGC, charger_bits}, {0, 1, 2, 3})
                                    .then(redraw_graphics));
        page.bindings.push_back(bind_check(IDC_16_COLOURS, machine.color16b));
    }
    return page;
}

// The slider sets the wait during the display. Where there is one, an access in the retrace waits one clock.
control_binding bind_wait(int id, uint8_t& in_display, uint8_t& in_retrace) {
    control_binding slider = bind_slider(id, id + 1, in_display, {0, 32});
    // The slider's own store is copied into the lambda before it is replaced, and runs first
    // because it fills in_display. A slider at 5 then gives a retrace wait of 1, and one at 0
    // gives 0. `moved` stands last in the condition: in front, a moved slider would cut the
    // expression short and the retrace wait would not be written.
    slider.store = [&, store_position = slider.store](HWND page) {
        const bool moved = store_position(page);
        return setting_field(in_retrace).set(in_display != 0) || moved;
    };
    return slider;
}

dialog_form timing_page(machine_settings& machine) {
    // Pairs for text, graphics and charger: the even entry is the wait during the display, the odd
    // one the wait in the retrace.
    auto& wait = machine.VRAMwait;
    return {
        .template_id = IDD_SCREEN_TIMING,
        .bindings =
            {
                bind_wait(IDC_TEXT_WAIT, wait[0], wait[1]),
                bind_wait(IDC_GRAPHICS_WAIT, wait[2], wait[3]),
                bind_wait(IDC_CHARGER_WAIT, wait[4], wait[5]),
                bind_slider(IDC_PALETTE_TIMING, IDC_PALETTE_TIMING + 1, machine.RPal_tim, {0, 64}, -32),
            },
    };
}

}  // namespace

void screen_option_sheet(HWND owner) {
    // These pages are bound straight to machine_config, without a draft in between.
    const dialog_form pages[] = {video_page(machine_config), chip_page(machine_config),
                                 timing_page(machine_config)};
    dialog_run_sheet(owner, "Screen option", pages);
}
