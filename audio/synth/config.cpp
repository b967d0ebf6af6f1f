/*
 * Reads the configuration line by line into a table of entries for each slot, following source
 * lines by recursion. The files of one read share the configuration, so folders and instruments
 * from a sourced file stay after it ends. The selected slot belongs to a single file: a sourced
 * one starts without any, and the file that named it keeps its own. A sourced file that cannot be
 * read is passed over, and only failure of the first makes synthcfg_read return nothing.
 */
#include "audio/synth/config.h"

#include <algorithm>

#include "support/files.h"
#include "support/path.h"
#include "support/sjis.h"
#include "support/strings.h"
#include "support/textio.h"

namespace {

constexpr size_t deepest_nesting = 16;
constexpr size_t most_files = 4096;  // files that source each other many times over would be read for years
constexpr size_t longest_line = 1023;
constexpr size_t most_words = 16;
constexpr size_t longest_name = 63;
constexpr int32_t greatest_amplification = 400;

using word_list = std::span<const std::string>;

bool contains_path(word_list paths, std::string_view path) {
    return std::ranges::any_of(paths, [&](const std::string& each) { return sjis_equal_nocase(each, path); });
}

std::string_view cut_comment(std::string_view line) {
    bool quoted = false;
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') quoted = !quoted;
        // Quotes protect a '#', which add_folder takes as the mark of a folder inside an archive.
        if (line[at] == '#' && !quoted) return line.substr(0, at);
    }
    return line;
}

std::optional<int32_t> parse_number(std::string_view word) {
    const bool negative = word.starts_with('-');
    if (negative || word.starts_with('+')) word.remove_prefix(1);
    const std::optional<int32_t> value = str_take_digits(word);
    return value && negative ? -*value : value;
}

// A bank, a program or a note.
std::optional<uint8_t> parse_midi_number(std::string_view word) {
    // The -1 lets a word without a number be refused by the same test as a negative one.
    const int32_t number = parse_number(word).value_or(-1);
    if (number < 0 || number >= int32_t{synth_programs}) return {};
    return number;
}

std::optional<uint8_t> parse_pan(std::string_view word) {
    std::optional<int32_t> percent = parse_number(word);
    if (sjis_equal_nocase(word, "left")) percent = -100;
    if (sjis_equal_nocase(word, "center")) percent = 0;
    if (sjis_equal_nocase(word, "right")) percent = 100;
    if (!percent) return {};
    // Maps -100..100 to 0..127 with 64 in the middle: -100 gives 100 / 200 = 0, 0 gives 12800 /
    // 200 = 64, and 100 gives 25500 / 200 = 127.
    return (std::clamp(*percent, -100, 100) * 127 + 12800) / 200;
}

void apply_option(synth_cfg_entry& entry, std::string_view option) {
    const auto is = [&](std::string_view text) { return sjis_equal_nocase(option, text); };
    const auto sets = [&](std::string_view key) { return sjis_compare_prefix(option, key) == 0; };
    // Without a '=', find gives npos and adding 1 wraps to 0, so the value is the whole option;
    // the keys below then do not match, as they end in '='.
    const std::string_view value = option.substr(option.find('=') + 1);

    if (const auto percent = parse_number(value); percent && sets("amp="))
        entry.amplification = std::clamp(*percent, 0, greatest_amplification);
    if (const auto note = parse_midi_number(value); note && sets("note=")) entry.note = note;
    if (const auto pan = parse_pan(value); pan && sets("pan=")) entry.pan = pan;
    if (is("keep=env")) entry.envelope = envelope_choice::keep;
    if (is("strip=env")) entry.envelope = envelope_choice::strip;
    if (is("keep=loop")) entry.strip_loop = false;
    if (is("strip=loop")) entry.strip_loop = true;
    if (is("strip=tail")) entry.strip_tail = true;
}

void synthcfg_set_instrument(synth_config& config, unsigned slot, word_list words) {
    const std::optional<uint8_t> number = parse_midi_number(words[0]);
    if (!number) return;

    synth_cfg_entry entry{std::string(sjis_cut(words[1], longest_name))};
    if (synth_slot_is_drums(slot)) {
        // The defaults for drums come before the options, so that keep=env and keep=loop can undo
        // them.
        entry.is_drum = true;
        entry.envelope = envelope_choice::strip;
        entry.strip_loop = true;
    }
    for (const std::string& option : words.subspan(2)) apply_option(entry, option);
    // A later line for the same number replaces the whole entry, options included.
    config.slots[slot][*number] = entry;
}

void add_folder(synth_config& config, std::string folder) {
    constexpr std::string_view base_folder = "${basedir}";
    // The program's folder loses its last separator, because the text after the placeholder
    // normally begins with one.
    if (sjis_compare_prefix(folder, base_folder) == 0)
        folder.replace(0, base_folder.size(), path_cut_separator(progdir_path("")));
    const bool is_in_archive = folder.find('#') != folder.npos;
    if (!is_in_archive) folder = path_add_separator(folder);
    // A new folder goes to the front, so after "dir a b" the search tries b before a. One that is
    // already listed keeps its place.
    if (!contains_path(config.folders, folder)) config.folders.insert(config.folders.begin(), folder);
}

// `chain` is the files that are open, each sourced by the one before.
bool read_file(synth_config& config, std::string_view name, std::vector<std::string> chain,
               size_t& files_read) {
    if (name.empty() || chain.size() == deepest_nesting || files_read == most_files) return false;
    const std::optional<std::string> path = synthcfg_find_file(config, name);
    // A file that is still open would source itself without end, so it is refused. Each call has
    // its own copy of the chain, so a file that is finished may be read again, while files_read is
    // shared and counts every reading.
    if (!path || contains_path(chain, *path)) return false;
    std::optional<textio> file = textio_open_read(*path);
    if (!file) return false;
    chain.push_back(*path);
    ++files_read;

    std::optional<unsigned> slot;
    while (const std::optional<std::string> line = textio_read_line(*file, longest_line)) {
        const std::vector<std::string> words = str_split_args(cut_comment(*line), most_words);
        if (words.size() < 2) continue;
        const auto is = [&](std::string_view keyword) { return sjis_equal_nocase(words[0], keyword); };
        const word_list arguments = word_list(words).subspan(1);

        if (is("dir")) {
            for (const std::string& folder : arguments) add_folder(config, folder);
        } else if (is("source")) {
            for (const std::string& other : arguments) read_file(config, other, chain, files_read);
        } else if (is("bank") || is("drumset")) {
            if (const auto bank = parse_midi_number(words[1])) slot = synth_slot_of(*bank, is("drumset"));
        } else if (slot) {
            // Any line that has no keyword ends up here, and is dropped unless its first word is a
            // number from 0 to 127.
            synthcfg_set_instrument(config, *slot, words);
        }
    }
    return true;
}

}  // namespace

std::optional<synth_config> synthcfg_read(std::string_view name) {
    synth_config config;
    add_folder(config, "");
    // Added last, so that the program's folder is searched before the current one.
    add_folder(config, progdir_path(""));
    if (size_t files_read = 0; !read_file(config, name, {}, files_read)) return {};
    return config;
}

std::optional<std::string> synthcfg_find_file(const synth_config& config, std::string_view name) {
    // Each path is a copy, because append changes it and the configuration must keep its folders.
    for (std::string path : config.folders) {
        if (stream_attributes(path.append(name))) return path;
    }
    return {};
}
