/*
 * Translates key names into codes and keeps, for every slot, the list of codes that it presses.
 * keymap_load() fills in the defaults first and then applies "key.txt" line by line, so a later
 * line for the same key replaces an earlier one. keymap_codes() hands out the result.
 */
#include "machine/board/input/keymap.h"

#include <array>
#include <optional>

#include "machine/board/input/keystat.h"
#include "support/sjis.h"
#include "support/strings.h"
#include "support/textio.h"

namespace {

constexpr size_t max_line_length = 255;
constexpr size_t max_names_in_line = 16;
constexpr size_t max_codes_of_key = 3;
constexpr size_t max_codes_of_user_key = 15;

// Keys with consecutive codes, from the first code on.
struct key_run {
    uint8_t first_code;
    std::string_view names;
};

constexpr key_run key_names[] = {
    {0x00, "ESC 1 2 3 4 5 6 7 8 9 0 - ^ \\ BS"},
    {0x0F, "TAB Q W E R T Y U I O P @ [ RET"},
    {0x1D, "A S D F G H J K L ; : ]"},
    {0x29, "Z X C V B N M , . / _"},
    {0x34, "SPC XFER RLUP RLDN INS DEL UP LEFT RIGHT DOWN HOME HELP"},
    {0x40, "[-] [/] [7] [8] [9] [*] [4] [5] [6] [+] [1] [2] [3] [=] [0] [,] [.]"},
    {0x51, "NFER VF1 VF2 VF3 VF4 VF5"},
    {0x60, "STOP COPY F1 F2 F3 F4 F5 F6 F7 F8 F9 F10"},
    {0x70, "SHIFT CAPS KANA GRPH CTRL"},
    {0x77, "LWIN RWIN APP"},
    {0x7D, "RSHIFT"},
    // Other names for the same keys
    {0x1C, "ENTER"},
    {0x3E, "HMCR END"},
    {0x4D, "[EQU]"},
    {0x73, "ALT"},
};

std::array<byte_vector, slot_user_key2 + 1> key_map;

std::optional<uint8_t> code_named(std::string_view name) {
    for (const key_run& run : key_names) {
        // Counts along with the names: in the run from 0Fh, "TAB" is 0Fh, "Q" 10h and "RET" 1Ch. A
        // new name in the middle of a run would shift those after it.
        for (uint8_t code = run.first_code; const std::string& each : str_split_args(run.names, SIZE_MAX)) {
            if (sjis_equal_nocase(each, name)) return code;
            ++code;
        }
    }
    return {};
}

std::optional<uint8_t> slot_named(std::string_view name) {
    if (sjis_equal_nocase(name, "userkey1")) return slot_user_key1;
    if (sjis_equal_nocase(name, "userkey2")) return slot_user_key2;
    return code_named(name);
}

// A tab separates before an equals sign does, so that the key "[=]" can be assigned.
void apply_line(std::string_view line) {
    line = str_skip_spaces(line);
    const size_t separator = line.find(line.find('\t') != line.npos ? '\t' : '=');
    if (separator == line.npos) return;
    // The name ends at the separator or at a space before it. For "COPY = STOP" the slot is 61h
    // and its list becomes 60h alone.
    const std::optional<uint8_t> slot = slot_named(line.substr(0, std::min(separator, line.find(' '))));
    if (!slot) return;

    byte_vector& codes = key_map[*slot];
    const size_t max_codes = *slot >= slot_user_key1 ? max_codes_of_user_key : max_codes_of_key;
    // Cleared only once the slot is known, so a line with an unknown key changes nothing. With no
    // valid name after the separator, the key presses nothing.
    codes.clear();
    for (const std::string& name : str_split_args(line.substr(separator + 1), max_names_in_line)) {
        // Unknown names and those beyond the limit are skipped, and the rest of the line still
        // counts.
        if (const auto code = code_named(name); code && codes.size() < max_codes) codes.push_back(*code);
    }
}

}  // namespace

void keymap_load() {
    key_map = {};
    // Stops before the user keys, which stay empty until the file assigns them.
    for (uint8_t slot = 0; slot < slot_user_key1; ++slot) {
        key_map[slot].push_back(
            slot < slot_first_toggle ? slot : (slot - slot_first_toggle + key_shift) | key_toggles);
    }
    if (std::optional<textio> file = textio_open_read(pccore_data_file_path("key.txt"))) {
        while (const auto line = textio_read_line(*file, max_line_length)) apply_line(*line);
    }
}

// The slot must not be above slot_user_key2, the last one in the map.
byte_view keymap_codes(uint8_t slot) {
    return key_map[slot];
}
