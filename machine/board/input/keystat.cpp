#include "machine/board/input/keystat.h"

#include <array>
#include <optional>
#include <utility>

#include "machine/board/input/keyboard.h"
#include "machine/board/input/keymap.h"
#include "support/bits.h"

keystat_state keystat;

namespace {

constexpr uint8_t code_mask = 0x7F;

// Who holds a key: a host key's slot, or one of these.
constexpr uint8_t owner_guest = 0xF7;  // it has lit the lamp by command
constexpr uint8_t owner_user_key = 0xF8;
constexpr uint8_t nobody = 0xFF;

constexpr uint8_t command_set_mode = 0x95;   // PC-9821 only
constexpr uint8_t command_read_type = 0x96;  // PC-9821 only
constexpr uint8_t command_set_repeat = 0x9C;
constexpr uint8_t command_lamps = 0x9D;
constexpr uint8_t command_identify = 0x9F;
constexpr uint8_t answer_follows = 0xA0;
constexpr uint8_t keyboard_type = 0x83;
constexpr uint8_t keyboard_identity = 0x80;
constexpr uint8_t lamps_read = 0x60;
constexpr uint8_t lamps_write = 0x70;
constexpr uint8_t mode_extended_keys = 3;

enum joystick_input { joy_up, joy_down, joy_left, joy_right, joy_button1, joy_button2 };

// The cursor keys or 8, 2, 4, 6 of the keypad; RETURN or Z; SPACE or X.
constexpr std::array<std::array<uint8_t, 2>, 6> joystick_keys{
    {{0x3A, 0x43}, {0x3D, 0x4B}, {0x3B, 0x46}, {0x3C, 0x48}, {0x1C, 0x29}, {0x34, 0x2A}}};

// Mouse counts a frame, by how many frames a direction has been held.
constexpr std::array<uint8_t, 18> mouse_speeds{1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4};

std::array<uint8_t, code_mask + 1> owners;
uint8_t joystick_held;
std::array<uint8_t, 4> frames_held;

// The joystick bit that a host key stands for, or 0.
uint8_t joystick_mask_of(uint8_t slot) {
    for (unsigned input = 0; input < joystick_keys.size(); ++input) {
        if (std::ranges::count(joystick_keys[input], slot)) return bit(input);
    }
    return 0;
}

// The function keys do not repeat.
bool repeats(uint8_t code) {
    return !within(code, key_vf1, key_vf5) && !within(code, key_f1, key_f10);
}

bool has_lamp(uint8_t code) {
    return code == key_caps || code == key_kana;
}

uint8_t lamp_bits() {
    return bits_if(keystat.caps_owner != nobody, lamp_caps) |
           bits_if(keystat.kana_owner != nobody, lamp_kana);
}

void show_lamps() {
    keystat.caps_owner = owners[key_caps];
    keystat.kana_owner = owners[key_kana];
    softkey_set_lamps(lamp_bits());
}

bool is_down(uint8_t code) {
    return owners[code] != nobody;
}

void set_key(uint8_t code, uint8_t owner) {
    owners[code] = owner;
    keyboard_send_key(owner == nobody ? code | key_released : code);
    if (has_lamp(code)) show_lamps();
}

void release_if_down(uint8_t code) {
    if (is_down(code)) set_key(code, nobody);
}

struct modifier_key {
    uint8_t code;
    bool toggles;
};

// What an entry from 70h up comes to on this keyboard; nothing for a key that it lacks.
std::optional<modifier_key> modifier_of(uint8_t entry) {
    uint8_t code = entry & code_mask;
    if (!is_pc9821 || keystat.mode != mode_extended_keys) {
        if (code == key_right_shift) code = key_shift;
        if (code > key_ctrl) return {};
    }
    const uint8_t lock = bits_if(code == key_shift, lock_shift) | bits_if(code == key_ctrl, lock_ctrl) |
                         bits_if(code == key_grph, lock_grph);
    return {{code, (entry & key_toggles) || (machine_config.locked_keys & lock)}};
}

void press(uint8_t entry, uint8_t owner) {
    const uint8_t code = entry & code_mask;
    if (code < key_shift) {
        if (repeats(code)) release_if_down(code);
        if (!is_down(code)) set_key(code, owner);
        owners[code] = owner;
    } else if (const auto key = modifier_of(entry)) {
        if (!is_down(key->code)) {
            set_key(key->code, owner);
        } else if (key->toggles) {
            set_key(key->code, nobody);
        }
    }
}

void release(uint8_t entry, uint8_t owner) {
    const uint8_t code = entry & code_mask;
    if (code < key_shift) {
        if (owners[code] == owner) release_if_down(code);
    } else if (const auto key = modifier_of(entry); key && !key->toggles) {
        release_if_down(key->code);
    }
}

// The host's own lock keys toggle; two spare codes give CAPS and KANA that are down only while held.
uint8_t slot_of(uint8_t host_code) {
    switch (const uint8_t code = host_code & code_mask) {
    case key_caps:
    case key_kana: return slot_first_toggle + code - key_shift;
    case host_key_user1: return slot_user_key1;
    case host_key_user2: return slot_user_key2;
    case host_key_momentary_caps: return key_caps;
    case host_key_momentary_kana: return key_kana;
    default: return code;
    }
}

void release_where(auto should_release) {
    for (size_t code = 0; code < owners.size(); ++code) {
        if (should_release(code)) release_if_down(code);
    }
}

// ---- Commands from the guest

void answer(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) keyboard_send_response(byte);
}

void take_command(uint8_t command) {
    keystat.command = command;
    if (!is_pc9821 && (command == command_set_mode || command == command_read_type))
        return answer({keyboard_nak});
    switch (command) {
    case command_set_mode:
    case command_set_repeat:
    case command_lamps: keystat.parameter_expected = 1; return answer({keyboard_ack});
    case command_read_type: return answer({keyboard_ack, answer_follows, keyboard_type});
    case command_identify: return answer({keyboard_ack, answer_follows, keyboard_identity});
    default: return answer({keyboard_nak});
    }
}

void take_parameter(uint8_t value) {
    if (keystat.command != command_lamps) {
        if (keystat.command == command_set_mode) keystat.mode = value;
        answer({keyboard_ack});
    } else if (value == lamps_read) {
        answer({keyboard_ack, static_cast<uint8_t>(lamps_write | lamp_bits())});
    } else if (value >= lamps_write) {
        answer({keyboard_ack});
        owners[key_caps] = value & lamp_caps ? owner_guest : nobody;
        owners[key_kana] = value & lamp_kana ? owner_guest : nobody;
        show_lamps();
    }
}

int mouse_step(joystick_input direction) {
    uint8_t& frames = frames_held[direction];
    if (!bit_is_set(joystick_held, direction)) return frames = 0;
    const int step = mouse_speeds[frames];
    if (frames + 1u < mouse_speeds.size()) ++frames;
    return step;
}

}  // namespace

void keystat_init_tables() {
    keystat = {.parameter_expected = 0,
               .command = 0,
               .mode = 0,
               .reserved = 0x21,
               .caps_owner = nobody,
               .kana_owner = nobody};
    owners.fill(nobody);
    joystick_held = 0;
    frames_held = {};
    keymap_load();
}

void keystat_host_key(uint8_t code) {
    const uint8_t slot = slot_of(code);
    const bool pressed = !(code & key_released);
    if (machine_config.key_joystick != key_joystick_mode::keys && joystick_mask_of(slot)) {
        set_bits(joystick_held, joystick_mask_of(slot), pressed);
        return;
    }
    const auto send = pressed ? keystat_send_make_codes : keystat_send_break_codes;
    send(keymap_codes(slot), slot >= slot_user_key1 ? owner_user_key : slot);
}

void keystat_send_make_codes(byte_view codes, uint8_t owner) {
    for (const uint8_t entry : codes) press(entry, owner);
}

void keystat_send_break_codes(byte_view codes, uint8_t owner) {
    for (const uint8_t entry : codes) release(entry, owner);
}

void keystat_drop_key(uint8_t code) {
    const uint8_t slot = slot_of(code);
    if (slot >= slot_user_key1) {
        keystat_send_break_codes(keymap_codes(slot), owner_user_key);
    } else if (slot < slot_first_toggle && !has_lamp(slot)) {
        release_if_down(slot);
    }
}

void keystat_release_held_keys() {
    release_where([](uint8_t code) { return !has_lamp(code); });
}

void keystat_release_joystick_keys() {
    joystick_held = 0;
    release_where([](uint8_t code) { return joystick_mask_of(owners[code]) != 0; });
}

void keystat_keyboard_command(uint8_t byte) {
    std::exchange(keystat.parameter_expected, 0) ? take_parameter(byte) : take_command(byte);
}

void keystat_resend_held() {
    for (size_t code = 0; code < owners.size(); ++code) {
        if (is_down(code)) keyboard_send_key(code);
    }
}

void keystat_update_lamps() {
    keystat.parameter_expected = 0;
    show_lamps();
}

void keystat_restore_lamps() {
    owners[key_caps] = keystat.caps_owner;
    owners[key_kana] = keystat.kana_owner;
    show_lamps();
}

uint8_t keystat_joystick_bits() {
    return ~joystick_held;
}

mouse_sample keystat_mouse_by_keys() {
    const uint8_t pressed = bits_if(bit_is_set(joystick_held, joy_button1), mouse_left_up) |
                            bits_if(bit_is_set(joystick_held, joy_button2), mouse_right_up);
    return {static_cast<int16_t>(mouse_step(joy_right) - mouse_step(joy_left)),
            static_cast<int16_t>(mouse_step(joy_down) - mouse_step(joy_up)), static_cast<uint8_t>(~pressed)};
}
