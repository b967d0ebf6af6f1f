// "timidity.cfg", which tells the synthesiser its patches.
//
//   dir FOLDER...          searched before the folders named earlier; ${basedir} is the program's folder
//   source FILE...         reads further files
//   bank N, drumset N      selects where the following instruments go
//   N PATCH OPTION...      amp=0..400  note=0..127  pan=left|center|right|-100..100
//                          keep=env|loop  strip=env|loop|tail
//   # comment
//
// A drum without a note sounds as it was recorded, unless several keys of its set share the patch.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr unsigned synth_programs = 128;
inline constexpr unsigned synth_slots = 256;

// Melodic banks and drum sets take turns in the slots.
constexpr unsigned synth_slot_of(unsigned bank, bool drums) {
    return 2 * bank + drums;
}

constexpr bool synth_slot_is_drums(unsigned slot) {
    return slot % 2 != 0;
}

enum class envelope_choice { automatic, strip, keep };

struct synth_cfg_entry {
    std::string name;
    std::optional<int32_t> amplification{};  // percent; without it the patch is brought to full level
    std::optional<uint8_t> pan{};            // without it the patch's own balance holds
    std::optional<uint8_t> note{};           // played whatever the key
    envelope_choice envelope = envelope_choice::automatic;
    bool is_drum = false;
    bool strip_loop = false;
    bool strip_tail = false;
};

using synth_cfg_table = std::map<unsigned, synth_cfg_entry>;  // by program or key

struct synth_config {
    std::vector<std::string> folders;  // in search order
    std::map<unsigned, synth_cfg_table> slots;
};

// Nothing when the file is not in the program's folder or the current one.
std::optional<synth_config> synthcfg_read(std::string_view name);

// The path of a file in the first search folder that has it.
std::optional<std::string> synthcfg_find_file(const synth_config& config, std::string_view name);
