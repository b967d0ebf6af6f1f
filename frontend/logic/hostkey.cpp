/*
 * Looks each virtual key up in a table of 256 entries and passes the PC-98 code on to
 * keystat_host_key, with key_released added when the key goes up. The main table is built at
 * compile time, and hostkey_init and the setters then change its entries for Page Up, Page Down
 * and F12. A second, constant table restores keypad digits that arrive as navigation keys. Which
 * special cases apply depends on the keyboard in frontend_config, which hostkey_init settles.
 */
#include "frontend/logic/hostkey.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "machine/board/input/keystat.h"

namespace {

using key_table = std::array<uint8_t, 256>;
// Zero could not serve here, because it is the code of ESC.
constexpr uint8_t unmapped = 0xFF;

constexpr uint8_t vk_clear = 0x0C;  // keypad 5 without Num Lock
constexpr uint8_t vk_page_up = 0x21;
constexpr uint8_t vk_page_down = 0x22;
constexpr uint8_t vk_keypad_0 = 0x60;
constexpr uint8_t vk_f1 = 0x70;
constexpr uint8_t vk_f12 = 0x7B;
constexpr uint64_t extended_key = 1 << 24;

constexpr uint8_t key_roll_up = 0x36;
constexpr uint8_t key_roll_down = 0x37;
constexpr uint8_t key_keypad_equals = 0x4D;
constexpr uint8_t key_keypad_comma = 0x4F;
constexpr uint8_t key_keypad_point = 0x50;
constexpr uint8_t key_stop = 0x60;
constexpr uint8_t key_copy = 0x61;
// Indexed by the digit on the key, so key_keypad[7] is 0x42.
constexpr std::array<uint8_t, 10> key_keypad{0x4E, 0x4A, 0x4B, 0x4C, 0x46, 0x47, 0x48, 0x42, 0x43, 0x44};

// For the modes after f12_mode::mouse.
constexpr std::array f12_keys{key_copy,         key_stop,       key_keypad_equals,
                              key_keypad_comma, host_key_user1, host_key_user2};

struct key_pair {
    uint8_t virtual_key;
    uint8_t code;
};

constexpr key_pair named_keys[] = {
    {0x03, key_stop},  // Ctrl+Break
    {0x08, 0x0E},      // BS
    {0x09, 0x0F},      // TAB
    {0x0D, 0x1C},      // RETURN
    {0x10, key_shift},
    {0x11, key_ctrl},
    {0x12, key_grph},  // Alt
    {0x13, key_stop},  // Pause
    {0x14, key_caps},
    {0x15, key_kana},
    {0x1B, 0x00},  // ESC
    {0x1C, 0x35},  // Convert: XFER
    {0x1D, 0x51},  // Non-convert: NFER
    {0x20, 0x34},  // space
    {vk_page_up, key_roll_down},
    {vk_page_down, key_roll_up},
    {0x23, 0x3F},  // End: HELP
    {0x24, 0x3E},  // HOME/CLR
    {0x25, 0x3B},  // left
    {0x26, 0x3A},  // up
    {0x27, 0x3C},  // right
    {0x28, 0x3D},  // down
    {0x2D, 0x38},  // INS
    {0x2E, 0x39},  // DEL
    {0x6A, 0x45},  // keypad *
    {0x6B, 0x49},  // keypad +
    {0x6C, key_keypad_comma},
    {0x6D, 0x40},  // keypad -
    {0x6E, key_keypad_point},
    {0x6F, 0x41},      // keypad /
    {0x91, key_grph},  // Scroll Lock
    {0x92, key_keypad_equals},
    {0xBA, 0x27},  // :
    {0xBB, 0x26},  // ;
    {0xBC, 0x30},  // ,
    {0xBD, 0x0B},  // -
    {0xBE, 0x31},  // .
    {0xBF, 0x32},  // /
    {0xC0, 0x1A},  // @
    {0xDB, 0x1B},  // [
    {0xDC, 0x0D},  // yen
    {0xDD, 0x28},  // ]
    {0xDE, 0x0C},  // ^
    {0xDF, 0x33},  // _
    {0xE2, 0x33},  // _
    {0xF0, key_caps},
    {0xF2, key_kana},
};

// What the keypad's keys arrive as without Num Lock.
constexpr key_pair keypad_navigation_keys[] = {
    {0x24, key_keypad[7]},    {0x26, key_keypad[8]},         {vk_page_up, key_keypad[9]},
    {0x25, key_keypad[4]},    {0x27, key_keypad[6]},         {0x23, key_keypad[1]},
    {0x28, key_keypad[2]},    {vk_page_down, key_keypad[3]}, {0x2D, key_keypad[0]},
    {0x2E, key_keypad_point},
};

constexpr key_table table_of(std::span<const key_pair> pairs) {
    key_table table;
    table.fill(unmapped);
    for (const auto [virtual_key, code] : pairs) table[virtual_key] = code;
    return table;
}

constexpr key_table main_table() {
    key_table table = table_of(named_keys);
    // The PC-98 numbers its keys along the rows; a letter's or digit's virtual key is its ASCII code.
    const auto add_row = [&](std::string_view keys, uint8_t code) {
        // Codes rise by one along the row: from 0x10, Q gets 0x10, W 0x11 and P 0x19. The order of
        // the letters in the strings is therefore the data.
        for (const uint8_t key : keys) table[key] = code++;
    };
    // The 0 stands last, as on the keyboard, and gets 0x0A.
    add_row("1234567890", 0x01);
    add_row("QWERTYUIOP", 0x10);
    add_row("ASDFGHJKL", 0x1D);
    add_row("ZXCVBNM", 0x29);
    std::ranges::copy(key_keypad, table.begin() + vk_keypad_0);
    // Stops at F10. F12 stays unmapped until hostkey_set_f12 gives it a code.
    for (unsigned i = 0; i < 10; ++i) table[vk_f1 + i] = key_f1 + i;
    return table;
}

constinit key_table hostkey_table = main_table();
constexpr key_table hostkey_numpad_table = table_of(keypad_navigation_keys);

void translate(uint64_t virtual_key, uint64_t data, uint8_t release) {
    if (virtual_key >= hostkey_table.size()) return;
    const uint8_t code = hostkey_table[virtual_key];
    const bool is_extended = data & extended_key;
    const auto send = [&](uint8_t key) { keystat_host_key(key | release); };

    if (frontend_config.keyboard != host_keyboard::pc98) {
        // Windows turns Shift and a keypad digit into a navigation key without Shift; this turns it back.
        const uint8_t digit = is_extended ? unmapped : hostkey_numpad_table[virtual_key];
        if (digit != unmapped || virtual_key == vk_clear) {
            // `send` adds the release bit to both codes, so Shift goes up together with the digit
            // when the key is let go.
            send(key_shift);
            return send(virtual_key == vk_clear ? key_keypad[5] : digit);
        }
    }
    // The right Alt key is the extended one; on a 101-key keyboard it serves as KANA.
    if (code == key_grph && is_extended && frontend_config.keyboard == host_keyboard::us101)
        return send(key_kana);
    if (code != unmapped) send(code);
}

host_keyboard keyboard_of_subtype(unsigned subtype) {
    constexpr uint8_t maker_nec = 0x0D;
    // The high byte is compared first: 0x0D05 gives pc98, 0x0002 gives at106 and 0 gives us101.
    if (high_byte(subtype) == maker_nec) return host_keyboard::pc98;
    return subtype != 0 ? host_keyboard::at106 : host_keyboard::us101;
}

}  // namespace

void hostkey_down(uint64_t virtual_key, uint64_t data) {
    translate(virtual_key, data, 0);
}

void hostkey_up(uint64_t virtual_key, uint64_t data) {
    translate(virtual_key, data, key_released);
}

void hostkey_set_rollkey(bool page_up_rolls_up) {
    hostkey_table[vk_page_up] = page_up_rolls_up ? key_roll_up : key_roll_down;
    hostkey_table[vk_page_down] = page_up_rolls_up ? key_roll_down : key_roll_up;
}

void hostkey_set_f12(f12_mode mode) {
    // For f12_mode::mouse, which is 0, the subtraction wraps round to the largest size_t, so the
    // bounds check fails and F12 sends no key. For copy, which is 1, the index is 0 and gives
    // key_copy.
    const size_t index = static_cast<size_t>(mode) - 1;
    hostkey_table[vk_f12] = index < f12_keys.size() ? f12_keys[index] : unmapped;
}

void hostkey_drop_f12_keys() {
    // Drops each code that F12 can stand for, so the caller need not know which mode held when the
    // key went down.
    for (const uint8_t code : f12_keys) keystat_drop_key(code);
}

void hostkey_init(unsigned host_subtype) {
    host_keyboard& keyboard = frontend_config.keyboard;
    // A value beyond the known keyboards counts as undetected too. The result is written back into
    // the settings, where translate reads it.
    const bool must_detect = keyboard > host_keyboard::at106;
    if (must_detect) keyboard = keyboard_of_subtype(host_subtype);
    const bool detected_pc98 = must_detect && keyboard == host_keyboard::pc98;
    // Equal values make Page Up ROLL UP. With xrollkey off and no PC-98 keyboard found in this
    // call, both are false and Page Up rolls up; finding one here reverses that.
    hostkey_set_rollkey(frontend_config.xrollkey == detected_pc98);
    hostkey_set_f12(frontend_config.F12_COPY);
}
