// The sound board option sheet. Volumes are heard at once; switches and jumpers are read at the next reset.
#include "frontend/resources/dialogs/sound_options.h"

#include "audio/boards/fifo86.h"
#include "audio/boards/opn_boards.h"
#include "audio/chips/drums.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opna_adpcm.h"
#include "audio/chips/ssg.h"
#include "audio/chips/tonegen14.h"
#include "frontend/dialogs/board_binding.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/dialogs/logic/board_pictures.h"
#include "frontend/host/joystick.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/resources/ids.h"

namespace {

// ---- Volumes

control_binding bind_level(int id, uint8_t& level, int32_t loudest) {
    return bind_slider(id, id + 1, level, {0, loudest});
}

// Takes the settings as a parameter, so that the same sliders can be tied to machine_config or to
// a set of defaults.
std::vector<control_binding> mixer_sliders(machine_settings& machine) {
    constexpr int32_t loudest = 128;
    return {
        bind_level(IDC_FM_VOLUME, machine.volume_F, loudest),
        bind_level(IDC_PSG_VOLUME, machine.volume_S, loudest),
        bind_level(IDC_ADPCM_VOLUME, machine.volume_A, loudest),
        bind_level(IDC_PCM_VOLUME, machine.volume_P, loudest),
        bind_level(IDC_RHYTHM_VOLUME, machine.volume_R, loudest),
    };
}

void show_default_volumes(HWND page) {
    // Moves the sliders by showing bindings that are tied to a temporary. This leaves
    // machine_config alone; it changes when the page's own bindings are stored.
    machine_settings defaults;
    bindings_show(page, mixer_sliders(defaults));
}

// The flag for changes is ignored, so the volumes are handed over at each apply. For drums, ADPCM
// and PCM the update has to follow the setter, so that it works from the new volume.
void apply_volumes(HWND, bool) {
    fmg_set_volume(machine_config.volume_F);
    ssg_set_volume(machine_config.volume_S);
    drums_set_volume(machine_config.volume_R);
    drums_update_levels();
    opna_adpcm_set_volume(machine_config.volume_A);
    opna_adpcm_update();
    fifo86_set_volume(machine_config.volume_P);
    fifo86_update();
}

dialog_form mixer_page() {
    dialog_form page{
        .template_id = IDD_SOUND_MIXER, .bindings = mixer_sliders(machine_config), .on_apply = apply_volumes};
    page.bindings.push_back(bind_button(IDC_MIXER_DEFAULT, show_default_volumes));
    return page;
}

dialog_form pc9801_14_page() {
    // Slider i sets SND14vol[i], so the order here has to be that of the array, and there must be
    // no more sliders than entries.
    constexpr int sliders[] = {IDC_14_LEFT, IDC_14_RIGHT, IDC_14_F2, IDC_14_F4, IDC_14_F8, IDC_14_F16};
    dialog_form page{.template_id = IDD_SOUND_14,
                     .on_apply = [](HWND, bool) { tonegen14_set_volume(machine_config.SND14vol); }};
    for (size_t i = 0; i < std::size(sliders); ++i)
        page.bindings.push_back(bind_level(sliders[i], machine_config.SND14vol[i], 15));
    return page;
}

// ---- Switches and jumpers

const std::vector<std::string> interrupt_lines{"INT0", "INT4", "INT5", "INT6"};

control_binding bind_port_jumper(int id, uint8_t& jumpers) {
    // No values are listed, so the position is stored: 0 for 0088 and 1 for 0188.
    return bind_list(id, {jumpers, jumpers_usual_ports}, {"0088", "0188"});
}

control_binding bind_interrupt_jumpers(int id, uint8_t& jumpers) {
    // The jumpers do not count in the order of the lines: INT4 is stored as 2, INT5 as 3 and INT6
    // as 1.
    return bind_list(id, {jumpers, jumpers_irq}, interrupt_lines, {0, 2, 3, 1});
}

control_binding bind_rom_jumper(int id, uint8_t& jumpers) {
    return bind_list(id, {jumpers, jumpers_rom_slot}, {"C8000", "CC000", "D0000", "D4000", "N/C"});
}

dialog_form pc9801_26_page(uint8_t& jumpers) {
    // The controls keep references to the caller's draft byte, the same one that the picture shows
    // and changes.
    const std::vector<control_binding> controls{
        bind_port_jumper(IDC_26_PORT, jumpers),
        bind_interrupt_jumpers(IDC_26_INTERRUPT, jumpers),
        bind_rom_jumper(IDC_26_ROM, jumpers),
        bind_button(IDC_26_DEFAULT, [&](HWND) { jumpers = machine_settings().opt26BRD; }),
    };
    return {IDD_SOUND_26,
            {bind_board(IDC_26_PICTURE, picture_26_jumpers(jumpers), controls),
             bind_copy(jumpers, machine_config.opt26BRD)}};
}

dialog_form pc9801_86_page(uint8_t& switches) {
    // Two of these lists run against their bits: port 0188 is a set switch, and sound ID 0x is
    // stored as 7 while 7x is 0. The interrupt table is not that of the jumper boards: here INT4
    // is 1 and INT6 is 2.
    const std::vector<control_binding> controls{
        bind_list(IDC_86_PORT, {switches, switch_usual_ports}, {"0188", "0288"}, {1, 0}),
        bind_check(IDC_86_USE_INTERRUPT, {switches, switch_interrupts}),
        bind_list(IDC_86_INTERRUPT, {switches, switch_irq_high_bit | switch_irq_low_bit}, interrupt_lines,
                  {0, 1, 3, 2}),
        bind_list(IDC_86_SOUND_ID, {switches, switch_sound_id},
                  {"0x", "1x", "2x", "3x", "4x", "5x", "6x", "7x"}, {7, 6, 5, 4, 3, 2, 1, 0}),
        bind_check(IDC_86_ROM, {switches, switch_rom}),
        bind_button(IDC_86_DEFAULT, [&](HWND) { switches = machine_settings().opt86BRD; }),
    };
    return {IDD_SOUND_86,
            {bind_board(IDC_86_PICTURE, picture_86_dipsw(switches), controls),
             bind_copy(switches, machine_config.opt86BRD)}};
}

dialog_form speak_page(uint8_t& jumpers, uint8_t& cross_mix) {
    // The references lead to the sheet's draft, so the handler still works after this function
    // returns. It changes the draft only.
    const auto set_defaults = [&](HWND) {
        const machine_settings defaults;
        jumpers = defaults.optSPBRD;
        cross_mix = defaults.optSPBVR;
    };
    const std::vector<control_binding> controls{
        bind_port_jumper(IDC_SPEAK_PORT, jumpers),
        bind_interrupt_jumpers(IDC_SPEAK_INTERRUPT, jumpers),
        bind_rom_jumper(IDC_SPEAK_ROM, jumpers),
        bind_check(IDC_SPEAK_MIX_LEFT, {cross_mix, bit(0)}),
        bind_check(IDC_SPEAK_MIX_RIGHT, {cross_mix, bit(1)}),
        bind_button(IDC_SPEAK_DEFAULT, set_defaults),
    };
    // Jumpers and cross mix go through the draft, while the level and the reversed box are bound
    // to machine_config directly. The apply step reads machine_config, so it counts on the cross
    // mix having been copied there before it runs.
    return {
        .template_id = IDD_SOUND_SPEAK,
        .bindings =
            {
                bind_board(IDC_SPEAK_PICTURE, picture_spb_jumpers(jumpers, cross_mix), controls),
                bind_copy(jumpers, machine_config.optSPBRD),
                bind_copy(cross_mix, machine_config.optSPBVR),
                bind_slider(IDC_SPEAK_MIX_LEVEL, 0, machine_config.optSPBVL, {0, 24}),
                bind_check(IDC_SPEAK_REVERSED, machine_config.optSPB_X),
            },
        .on_apply = [](HWND, bool) { fmg_set_crossmix(machine_config.optSPBVR, machine_config.optSPBVL); },
    };
}

// ---- Joystick

dialog_form joypad_page() {
    // The box is enabled only while a joystick is present, and the joystick is set up again only
    // if something on the page changed.
    dialog_form page{
        .template_id = IDD_SOUND_JOYPAD,
        .bindings = {bind_check(IDC_USE_JOYPAD, frontend_config.Joystick)},
        .on_open = [](HWND dialog) { control_enable(dialog, IDC_USE_JOYPAD, joystick_is_present()); },
        .on_apply =
            [](HWND, bool any_changed) {
                if (any_changed) joystick_init();
            },
    };
    // Each row starts at its own id and uses consecutive ids, one for each entry of Joy1_btn. The
    // row number is the bit: the second box of the rapid row stands for bit 2 of Joy1_btn[1].
    for (unsigned row = 0; int id : {IDC_TRIGGER1_ROW, IDC_TRIGGER2_ROW, IDC_RAPID_ROW}) {
        for (uint8_t& button : frontend_config.Joy1_btn)
            page.bindings.push_back(bind_check(id++, {button, bit(row)}));
        ++row;
    }
    return page;
}

}  // namespace

void sound_option_sheet(HWND owner) {
    // The three board pages hold references into this draft, so it has to live until the sheet
    // returns. The mixer, PC-9801-14 and joypad pages are bound to the live settings instead.
    machine_settings draft = machine_config;
    const dialog_form pages[] = {
        mixer_page(),
        pc9801_14_page(),
        pc9801_26_page(draft.opt26BRD),
        pc9801_86_page(draft.opt86BRD),
        speak_page(draft.optSPBRD, draft.optSPBVR),
        joypad_page(),
    };
    dialog_run_sheet(owner, "Sound board option", pages);
}
