/*
 * Ties menu items to settings through two constant tables, one for the main menu and one for the
 * system menu. Small builders fill in each row: the field it stands for, the value if it is one of
 * several choices, the change bits and an optional follow-up. Choosing a row writes the field,
 * raises the bits and then runs the follow-up, so a follow-up can read the new setting. The check
 * mark is worked out from the same field, so no second state has to be kept in step.
 */
#include "frontend/main_window/menu_options.h"

#include "frontend/host/mousecap.h"
#include "frontend/host/titlebar.h"
#include "frontend/logic/hostkey.h"
#include "frontend/main_window/screen_mode.h"
#include "frontend/resources/commands.h"
#include "frontend/windows/utility_windows.h"
#include "machine/board/input/keystat.h"
#include "machine/core/wiring.h"

namespace {

constexpr machine_settings& machine = machine_config;
constexpr frontend_settings& front = frontend_config;
constexpr uint8_t loudest_beep = 3;

using action = void (*)();

// Leaving the value empty is what makes the row a toggle: choose() then writes the opposite of
// what the field holds.
constexpr menu_option toggle(unsigned command, setting_field field, action apply = nullptr,
                             uint32_t change_bits = changed::setting) {
    return {command, field, {}, change_bits, apply};
}

// Rows of one group share a field and differ in value, so at most one of them is checked. With
// `SkpFrame` at 2 only CMD_FRAME_HALF matches.
constexpr menu_option choice(unsigned command, setting_field field, auto value, action apply = nullptr,
                             uint32_t change_bits = changed::setting) {
    return {command, field, static_cast<uint32_t>(value), change_bits, apply};
}

constexpr menu_option key_mode(unsigned command, key_joystick_mode mode) {
    return choice(command, machine.key_joystick, mode, keystat_release_joystick_keys);
}

// The key is a template parameter because `apply` is a plain function pointer, and a lambda that
// captured the key could not be converted to one.
template <uint8_t Key>
constexpr menu_option key_lock(unsigned command, uint8_t lock) {
    return toggle(command, {machine.locked_keys, lock}, [] { keystat_drop_key(Key); });
}

// The follow-up drops the keys of F12 before it sets the new mode. It can read `F12_COPY` without
// a capture, because choose() has stored the mode by then.
constexpr menu_option f12(unsigned command, f12_mode mode) {
    const action apply = [] {
        hostkey_drop_f12_keys();
        hostkey_set_f12(front.F12_COPY);
    };
    return choice(command, front.F12_COPY, mode, apply, changed::window);
}

constexpr menu_option beep(unsigned command, uint8_t volume) {
    return choice(command, machine.BEEP_vol, volume, [] { buzzer_set_volume(machine.BEEP_vol); });
}

// Nothing is applied at once: the row only stores the type and raises the sound board bit beside
// the usual one.
constexpr menu_option board(unsigned command, soundboard_type type) {
    return choice(command, machine.SNDboard, type, nullptr, changed::setting | changed::sound_board);
}

constexpr menu_option extmem(unsigned command, uint8_t megabytes) {
    return choice(command, machine.ExMemory, megabytes, nullptr, changed::setting | changed::memory);
}

// The items say what goes on in the background, the bits what does not.
constexpr menu_option background(unsigned command, uint8_t restriction) {
    // The last member reverses the check mark: the item is checked while its restriction bit is
    // clear.
    return {command, {front.backgrnd, restriction}, {}, changed::window, nullptr, true};
}

void show_speed() {
    titlebar_measure();
    titlebar_update(title_drives | title_speed);
}

// The rows refer to the settings and hold no copies of them, so the table can be constant while
// the settings change.
constexpr menu_option main_options[] = {
    toggle(CMD_DISP_VSYNC, machine.DispSync),
    toggle(CMD_REAL_PALETTES, machine.Real_Pal, screen_mode_follow_real_palettes),
    toggle(CMD_NO_WAIT, front.s_NOWAIT),
    choice(CMD_FRAME_AUTO, front.SkpFrame, 0),
    choice(CMD_FRAME_FULL, front.SkpFrame, 1),
    choice(CMD_FRAME_HALF, front.SkpFrame, 2),
    choice(CMD_FRAME_THIRD, front.SkpFrame, 3),
    choice(CMD_FRAME_QUARTER, front.SkpFrame, 4),

    key_mode(CMD_KEYS_KEYBOARD, key_joystick_mode::keys),
    key_mode(CMD_KEYS_JOYSTICK1, key_joystick_mode::joystick1),
    key_mode(CMD_KEYS_JOYSTICK2, key_joystick_mode::joystick2),
    key_lock<key_shift>(CMD_LOCK_SHIFT, lock_shift),
    key_lock<key_ctrl>(CMD_LOCK_CTRL, lock_ctrl),
    key_lock<key_grph>(CMD_LOCK_GRPH, lock_grph),
    f12(CMD_F12_MOUSE, f12_mode::mouse),
    f12(CMD_F12_COPY, f12_mode::copy),
    f12(CMD_F12_STOP, f12_mode::stop),
    f12(CMD_F12_EQUALS, f12_mode::keypad_equals),
    f12(CMD_F12_COMMA, f12_mode::keypad_comma),
    f12(CMD_F12_USER1, f12_mode::user1),
    f12(CMD_F12_USER2, f12_mode::user2),

    beep(CMD_BEEP_OFF, 0),
    beep(CMD_BEEP_LOW, 1),
    beep(CMD_BEEP_MID, 2),
    beep(CMD_BEEP_HIGH, loudest_beep),
    board(CMD_BOARD_NONE, soundboard_type::none),
    board(CMD_BOARD_14, soundboard_type::pc9801_14),
    board(CMD_BOARD_26, soundboard_type::pc9801_26),
    board(CMD_BOARD_86, soundboard_type::pc9801_86),
    board(CMD_BOARD_26_86, soundboard_type::pc9801_26_86),
    board(CMD_BOARD_CHIBI_OTO, soundboard_type::chibi_oto),
    board(CMD_BOARD_118, soundboard_type::pc9801_118),
    board(CMD_BOARD_SPEAK, soundboard_type::speak),
    board(CMD_BOARD_SPARK, soundboard_type::spark),
    board(CMD_BOARD_AMD98, soundboard_type::amd98),
    toggle(CMD_JAST_SOUND, front.jast_snd, nullptr, changed::window),
    toggle(CMD_SEEK_SOUND, machine.Seek_Snd),

    extmem(CMD_EXTMEM_0, 0),
    extmem(CMD_EXTMEM_1, 1),
    extmem(CMD_EXTMEM_3, 3),
    extmem(CMD_EXTMEM_7, 7),
    extmem(CMD_EXTMEM_11, 11),
    extmem(CMD_EXTMEM_13, 13),
    toggle(CMD_MOUSE, front.Mouse_sw, mousecap_follow_setting),

    toggle(CMD_ALT_ENTER, {front.shortcut, shortcut_alt_enter}),
    toggle(CMD_ALT_F4, {front.shortcut, shortcut_alt_f4}),
    toggle(CMD_SHOW_CLOCK, {front.DspClock, show_clock}, show_speed),
    toggle(CMD_SHOW_FRAME_RATE, {front.DspClock, show_frame_rate}, show_speed),
    toggle(CMD_JOY_REVERSE, machine.btn_MODE),
    toggle(CMD_JOY_RAPID, machine.btnRAPID),
    toggle(CMD_MOUSE_RAPID, machine.MS_RAPID),
    toggle(CMD_USE_SSTP, front.use_sstp),
};

// choose() has already flipped `toolwind`, so its new value says whether to open or to destroy.
void show_tool_window() {
    front.toolwind ? toolwin_open() : toolwin_destroy();
}

void show_key_display() {
    front.keydispl ? kdispwin_open() : kdispwin_destroy();
}

constexpr menu_option system_options[] = {
    toggle(CMD_TOOL_WINDOW, front.toolwind, show_tool_window, changed::window),
    toggle(CMD_KEY_DISPLAY, front.keydispl, show_key_display, 0),
    toggle(CMD_WINDOW_SNAP, front.Win_Snap, nullptr, changed::window),
    background(CMD_BACKGROUND, background_stop),
    background(CMD_BACKGROUND_SOUND, background_silence),
};

}  // namespace

// A choice is checked when the field equals its value, a toggle when the field reads 1, or 0 if
// `checked_when_clear` is set. With background_stop clear, CMD_BACKGROUND compares 0 with 0 and is
// checked.
bool menu_option::is_checked() const {
    return field.get() == value.value_or(checked_when_clear ? 0 : 1);
}

void menu_option::choose() const {
    // The field has to be written first, as the follow-ups read the setting and not the row.
    field.set(value.value_or(!field.get()));
    settings_changed_flags |= change_bits;
    if (apply) apply();
}

std::span<const menu_option> main_menu_options() {
    return main_options;
}

std::span<const menu_option> system_menu_options() {
    return system_options;
}

void menu_options_normalise() {
    if (front.F12_COPY > f12_mode::user2) front.F12_COPY = f12_mode::mouse;
    // This masks and does not clamp: 3 is binary 11, so 0 to 3 stay as they are, while 4 becomes 0
    // and 7 becomes 3. It needs `loudest_beep` to be one less than a power of two.
    machine.BEEP_vol &= loudest_beep;
    front.DspClock &= show_clock | show_frame_rate;
    front.backgrnd &= background_stop | background_silence;
}
