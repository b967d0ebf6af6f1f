/*
 * Reads an instrument map into tables and looks programs up in them. Loading starts from the map
 * that changes nothing, and a well-formed line then alters one entry, which a later line may alter
 * again. Numbers are checked and turned into indices while parsing, so the tables hold programs
 * from 0, as MIDI sends them.
 */
#include "audio/midi/midimap.h"

#include <numeric>

#include "support/sjis.h"
#include "support/strings.h"
#include "support/textio.h"

namespace {

constexpr size_t longest_line = 255;

bool take_mark(std::string_view& line, char mark) {
    if (!line.starts_with(mark)) return false;
    line.remove_prefix(1);
    return true;
}

// The next number, which must be one of the `count` from `first` on, as an index.
std::optional<unsigned> take_index(std::string_view& line, int first, int count) {
    line = str_skip_spaces(line);
    const std::optional<int32_t> number = str_take_digits(line);
    // With `first` 1 and `count` 16, the number 10 becomes index 9, while 0 and 17 give nothing.
    if (!number || *number < first || *number >= first + count) return {};
    return *number - first;
}

void apply_channel_line(midi_program_map& map, std::string_view line) {
    const std::optional<unsigned> channel = take_index(line, 1, midi::channels);
    if (!channel) return;
    // The keywords must stand in the order of midi_channel_type, as `type` counts along with them.
    for (uint8_t type = 0; const char* const keyword : {"LA", "PCM", "GS", "RHYTHM"}) {
        if (sjis_compare_prefix(str_skip_spaces(line), keyword) == 0)
            map.channel_types[*channel] = midi_channel_type{type};
        ++type;
    }
}

void apply_program_line(midi_program_map& map, std::string_view line) {
    const auto take_program = [&] { return take_index(line, 1, map.programs[0].size()); };
    const std::optional<unsigned> type = take_index(line, 0, map.programs.size());
    const std::optional<unsigned> program = take_program();
    std::optional<unsigned> target = take_program();
    // `0 5 10:20` stores 19 at programs[0][4]. A colon without a valid number after it leaves no
    // target, and the line is dropped.
    if (target && take_mark(line, ':')) target = take_program();
    if (type && program && target) map.programs[*type][*program] = *target;
}

}  // namespace

midi_program_map::midi_program_map() {
    channel_types[midi::drum_channel] = midi_channel_type::rhythm;
    for (auto& table : programs) std::iota(table.begin(), table.end(), 0);
}

bool midimap_load(midi_program_map& map, std::string_view path) {
    // Done before the file is opened, so that a failure leaves nothing of an earlier map.
    map = {};
    std::optional<textio> file = textio_open_read(path);
    if (!file) return false;
    while (const std::optional<std::string> text = textio_read_line(*file, longest_line)) {
        std::string_view line = str_skip_spaces(*text);
        take_mark(line, '@') ? apply_channel_line(map, line) : apply_program_line(map, line);
    }
    return true;
}

uint8_t midimap_translate(const midi_program_map& map, unsigned channel, uint8_t program) {
    const midi_channel_type type = map.channel_types[channel];
    // Rhythm is the fourth type and there are three tables, so it must return before the lookup.
    if (type == midi_channel_type::rhythm) return program;
    return map.programs[static_cast<size_t>(type)][program & midi::data_mask];
}
