// The state file of a machine at work, with fields changed, and the frames that follow its loading.
#include "machine/system/pccore.h"
#include "machine/system/statefile.h"
#include "machine/system/statefile_sections.h"
#include "support/bits.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

// The name is only a view, so the text behind it must outlive the copy; the bytes are the copy's
// own and can be edited freely.
struct section_copy {
    std::string_view name;
    byte_vector data;
};

// Puts the section alone into the machine, which is about to load the whole file anyway.
bool is_accepted(const section_copy& section) {
    // The name must be one from the section table, as the search result is used unchecked.
    // Sections with a load function go through it, while the others are read straight into their
    // record. The validity test comes last because it takes no argument and so can only judge what
    // has just been loaded.
    const auto entries = statefile_sections();
    const auto entry = std::ranges::find(entries, section.name, &statefile_section_entry::name);
    statefile_handle handle{.stored = byte_reader(section.data)};
    const int result = entry->load ? entry->load(handle) : statefile_read(handle, entry->record);
    return result != statefile_failed && (!entry->is_valid || entry->is_valid());
}

// One refused field would hide all the others, so such an edit is taken back.
void edit_section(fuzz_input& input, section_copy& section) {
    const section_copy before = section;
    for (unsigned edits = 1 + input.byte() % 2; edits > 0; --edits) input.edit(section.data);
    if (is_accepted(section)) return;
    section = before;
    // Called for its effect, not its answer: the refused bytes were already loaded, and this puts
    // the earlier ones back in the machine.
    is_accepted(section);
}

// Without the megabytes of plain memory, which stay as they are when a file does not mention them.
std::vector<section_copy> small_sections() {
    std::vector<section_copy> sections;
    for (const statefile_section_entry& entry : statefile_sections()) {
        if (entry.name == "MEMORY" || entry.name == "EXTMEM" || entry.name == "VRAMEX") continue;
        // Starts as a plain copy of the record; a section with its own save function discards that
        // and writes its own form.
        statefile_handle section{.written = {entry.record.begin(), entry.record.end()}};
        if (entry.save) {
            section.written.clear();
            entry.save(section);
        }
        if (!section.written.empty()) sections.push_back({entry.name, std::move(section.written)});
    }
    return sections;
}

byte_vector edited_state(fuzz_input& input) {
    std::vector<section_copy> sections = small_sections();
    const auto edit_any = [&](fuzz_input& from) {
        edit_section(from, sections[from.byte() % sections.size()]);
    };
    // At most 31 edits come straight from the input, then 150 more from noise seeded by its next
    // word.
    repeat(input, input.byte() % 32, edit_any);
    improvise(input.word(), 150, edit_any);

    const auto any_section = [&] { return sections.begin() + input.byte() % sections.size(); };
    // The low four bits choose one upheaval of the section list, and values other than 1 to 4
    // leave it alone. For example, 0x21 removes a section and 0x13 swaps one with the last. 0xFF
    // gives 15, so the list stays whole and the finished file is damaged instead.
    const uint8_t upheaval = input.byte();
    if (upheaval % 16 == 1) sections.erase(any_section());
    if (upheaval % 16 == 2) sections.push_back(section_copy(*any_section()));
    if (upheaval % 16 == 4) {
        byte_vector& data = any_section()->data;
        data = input.damaged(data);
    }
    if (upheaval % 16 == 3) std::iter_swap(any_section(), sections.end() - 1);

    byte_vector file = statefile_begin();
    for (const section_copy& section : sections) statefile_append_section(file, section.name, section.data);
    statefile_finish(file);
    return upheaval == 0xFF ? input.damaged(file) : file;
}

void run(fuzz_input& input) {
    const test_machine& machine = start_chosen_machine(input);
    sysport_command("open_hostdrv");
    // Up to 255 steps and a frame, so that the sections hold more than their values at the start.
    repeat(input, input.byte(), work_a_device);
    pccore_run_frame(false);

    const std::string path = machine.folder.path("state");
    if (input.byte() == 0xFF)
        require((statefile_save(path) | statefile_load(path)) != statefile_failed,
                "a state that was saved loads");

    const uint16_t seed = input.word();
    // Building the file also loads each edited section into the running machine, so the machine
    // has already changed before the load below.
    machine.folder.write("state", edited_state(input));
    std::string messages;
    // A refused file ends the run here, without the final check of the machine.
    if ((statefile_check(path, messages) | statefile_load(path)) == statefile_failed) return;
    machine.run_frames(1);
    repeat(input, 300, work_a_device);
    improvise(seed, 500, work_a_device);
    require_sound_machine();
}

const fuzz_subject subject("state", run, [] { return seeds_for_kinds(10, 2000); });

}  // namespace
