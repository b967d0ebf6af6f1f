// The state file of a machine at work, with fields changed, and the frames that follow its loading.
#include "machine/system/statefile.h"
#include "machine/system/statefile_sections.h"
#include "support/bits.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

struct section_copy {
    std::string_view name;
    byte_vector data;
};

// Asks the section's own check, by lending it the record for a moment.
bool would_be_refused(const section_copy& section) {
    const auto entries = statefile_sections();
    const auto entry = std::ranges::find(entries, section.name, &statefile_section_entry::name);
    if (!entry->is_valid || entry->record.size() != section.data.size()) return false;
    const byte_vector own(entry->record.begin(), entry->record.end());
    std::memcpy(entry->record.data(), section.data.data(), own.size());
    const bool is_valid = entry->is_valid();
    std::memcpy(entry->record.data(), own.data(), own.size());
    return !is_valid;
}

// One refused field would hide all the others, so most edits of that sort are taken back.
void edit_section(fuzz_input& input, section_copy& section) {
    const byte_vector before = section.data;
    const uint8_t manner = input.byte();
    for (unsigned edits = 1 + manner % 4; edits > 0; --edits) input.edit(section.data);
    if (manner == 0xFF) section.data.resize(input.offset_in(before.size()));
    if (manner < 0xFC && would_be_refused(section)) section.data = before;
}

byte_vector edited(fuzz_input& input, byte_view original) {
    std::vector<section_copy> sections;
    const auto stored_sections = statefile_split(original);
    for (const statefile_section& stored : *stored_sections)
        sections.push_back({stored.name, {stored.data.begin(), stored.data.end()}});
    for (unsigned edits = input.byte() % 32; edits > 0; --edits)
        edit_section(input, sections[input.byte() % sections.size()]);

    const auto any_section = [&] { return sections.begin() + input.byte() % sections.size(); };
    const uint8_t upheaval = input.byte();
    if (upheaval % 16 == 1) sections.erase(any_section());
    if (upheaval % 16 == 2) sections.push_back(section_copy(*any_section()));
    if (upheaval % 16 == 3) std::iter_swap(any_section(), sections.end() - 1);

    byte_vector file = statefile_begin();
    for (const section_copy& section : sections) statefile_append_section(file, section.name, section.data);
    statefile_finish(file);
    return upheaval == 0xFF ? input.damaged(file) : file;
}

void run(fuzz_input& input) {
    const test_machine& machine = start_chosen_machine(input);
    machine_config.hdrvroot = machine.folder.path();
    sysport_command("open_hostdrv");
    repeat(input, input.byte(), work_a_device);
    machine.run_frames(1);

    const std::string path = machine.folder.path("state");
    require(statefile_save(path) == statefile_ok, "the state is saved");
    const byte_vector original = read_file(path);
    const byte_vector file = edited(input, original);
    machine.folder.write("state", file);

    std::string messages;
    const int result = statefile_check(path, messages) | statefile_load(path);
    require(result != statefile_failed || file != original, "a state that was saved loads");
    machine.run_frames(2);
    repeat(input, 300, work_a_device);
    require_sound_machine();
}

const fuzz_subject subject("state", run, [] { return seeds_for_kinds(10, 2000); });

}  // namespace
