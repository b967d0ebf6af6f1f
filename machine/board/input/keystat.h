// The keyboard itself: which keys are down and who holds them, the lock keys and their lamps, the commands it
// answers, and the keys that can stand in for a joystick or the mouse.
#pragma once

#include <cstdint>

#include "machine/core/host.h"
#include "support/bytes.h"

// Key codes have seven bits. The eighth marks a release or, in a list of codes to press, a key that toggles.
inline constexpr uint8_t key_released = 0x80;
inline constexpr uint8_t key_toggles = 0x80;

inline constexpr uint8_t key_vf1 = 0x52;
inline constexpr uint8_t key_vf5 = 0x56;
inline constexpr uint8_t key_f1 = 0x62;
inline constexpr uint8_t key_f10 = 0x6B;
inline constexpr uint8_t key_shift = 0x70;
inline constexpr uint8_t key_caps = 0x71;
inline constexpr uint8_t key_kana = 0x72;
inline constexpr uint8_t key_grph = 0x73;
inline constexpr uint8_t key_ctrl = 0x74;
inline constexpr uint8_t key_right_shift = 0x7D;

// Codes that only the host sends.
inline constexpr uint8_t host_key_user1 = 0x76;
inline constexpr uint8_t host_key_user2 = 0x77;
inline constexpr uint8_t host_key_momentary_caps = 0x79;
inline constexpr uint8_t host_key_momentary_kana = 0x7A;

struct keystat_state {
    uint8_t parameter_expected;
    uint8_t command;
    uint8_t mode;
    uint8_t reserved;
    uint8_t caps_owner;  // FFh while the lamp is off
    uint8_t kana_owner;
};
static_assert(sizeof(keystat_state) == 6);  // saved byte for byte
extern keystat_state keystat;

// At start-up: all keys up, and the key map from "key.txt".
void keystat_init_tables();

// ---- From the host

// A host key, already translated to a PC-98 code; it goes through the user's key map.
void keystat_host_key(uint8_t code);

// Presses and releases keys on behalf of `owner`. An ordinary key is released only by who pressed it last.
void keystat_send_make_codes(byte_view codes, uint8_t owner);
void keystat_send_break_codes(byte_view codes, uint8_t owner);

void keystat_drop_key(uint8_t code);  // whoever holds it
void keystat_release_held_keys();     // all but CAPS and KANA
void keystat_release_joystick_keys();

// ---- From the machine

void keystat_keyboard_command(uint8_t byte);
void keystat_resend_held();

// Forgets a half-received command and shows the lamps as the keys stand.
void keystat_update_lamps();

// After a state load: the lock keys take the saved lamps.
void keystat_restore_lamps();

uint8_t keystat_joystick_bits();  // active low
mouse_sample keystat_mouse_by_keys();
