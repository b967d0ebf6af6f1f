/*
 * Saves, checks and loads the machine as a file of named sections, using the table from
 * statefile_sections. Saving gathers the whole file in memory before it touches the disk. Loading
 * first makes sure that the file belongs to this program, then disconnects the host side, reads
 * the configuration, resets the machine to fit it and reads the remaining sections in file order.
 * At the end the devices are bound again, or a hard reset follows if a section failed. Results are
 * combined with OR, so a warning from one section is kept while the others go on.
 */
#include "machine/system/statefile.h"

#include "audio/midi/mpu98ii.h"
#include "cpu/cpu.h"
#include "display/render/frame.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/board/serial/rs232c.h"
#include "machine/core/event.h"
#include "machine/core/host.h"
#include "machine/core/memory.h"
#include "machine/system/devices.h"
#include "machine/system/pccore.h"
#include "machine/system/statefile_sections.h"
#include "storage/disk/sxsi.h"
#include "storage/floppy/seek_sound.h"
#include "storage/hostdrive/hostdrv.h"
#include "support/files.h"

namespace {

constexpr size_t largest_file = 2 * max_extmem_mb * megabyte;

// A row without a loader or a record counts as not found, so a section for hardware that this
// machine lacks is reported as unknown data and not read.
const statefile_section_entry* find_entry(std::span<const statefile_section_entry> entries,
                                          std::string_view name) {
    const auto found = std::ranges::find(entries, name, &statefile_section_entry::name);
    return found != entries.end() && (found->load || !found->record.empty()) ? &*found : nullptr;
}

int check_section(const statefile_section& stored, std::string& messages) {
    const statefile_section_entry* const entry = find_entry(statefile_sections(), stored.name);
    if (!entry) return statefile_unknown_data;
    if (stored.version != 0) return statefile_failed;
    // Without a check routine, a plain record must match in size exactly. A row that has no record
    // either, such as EXTMEM, passes here, and its contents are first looked at when it is loaded.
    if (!entry->check)
        return statefile_result(entry->record.empty() || entry->record.size() == stored.data.size());

    statefile_handle section{.stored = byte_reader(stored.data)};
    const int result = entry->check(section);
    messages += section.messages;
    return result;
}

int load_section(const statefile_section_entry& entry, byte_view data) {
    statefile_handle section{.stored = byte_reader(data)};
    const int result = entry.load ? entry.load(section) : statefile_read(section, entry.record);
    // The validity test looks at the live state, so it runs only after the section has been read;
    // a failed read skips it.
    if (result == statefile_failed || !entry.is_valid) return result;
    return result | statefile_result(entry.is_valid());
}

// The configuration comes first, and the size of the processor's record tells the two programs' files apart.
bool is_for_this_machine(std::span<const statefile_section> sections) {
    const auto processor = std::ranges::find(sections, "CPU286", &statefile_section::name);
    // A missing processor section ends the test before front() is reached, so an empty list of
    // sections is turned down without touching its first element.
    return processor != sections.end() && processor->data.size() == sizeof(cpu_state) &&
           sections.front().name == statefile_sections().front().name;
}

void disconnect_machine() {
    audioout_stop();
    rs232c_reset_port();
    mpu98ii_all_notes_off();
    pc9861k_reset_ports();
    sxsi_table_term();
    close_hostdrv();
}

// What the file does not mention is left as a reset leaves it.
void reset_for_loaded_config() {
    cpu_power_on_reset();
    extmem_alloc(pccore_config.extmem_mb * megabyte);
    event_clear_all();
    devices_reset_all();
}

int load_sections(std::span<const statefile_section> sections) {
    // The configuration is loaded alone, because the reset below sizes extended memory from it;
    // the EXTMEM section then finds a block of the right size.
    int result = load_section(statefile_sections().front(), sections.front().data);
    if (result == statefile_failed) return result;
    reset_for_loaded_config();

    for (const statefile_section& stored : sections.subspan(1)) {
        // The search leaves out the configuration's row: a second PCCORE section counts as unknown
        // data and cannot change the configuration after memory has been sized.
        const statefile_section_entry* const entry = find_entry(statefile_sections().subspan(1), stored.name);
        result |= entry ? load_section(*entry, stored.data) : statefile_unknown_data;
        if (result == statefile_failed) return result;
    }
    return result | statefile_result(event_slice_is_valid());
}

void resume_machine() {
    devices_bind_all();
    display_refresh();
    seeksnd_cancel();
    audioout_play();
}

}  // namespace

int statefile_save(std::string_view path) {
    byte_vector file = statefile_begin();
    for (const statefile_section_entry& entry : statefile_sections()) {
        statefile_handle section;
        if (entry.save && entry.save(section) == statefile_failed) return statefile_failed;
        // A writer takes precedence over the record, as for CPU286, which has both. Empty data
        // leaves no section in the file.
        const byte_view data = entry.save ? byte_span(section.written) : entry.record;
        if (!data.empty()) statefile_append_section(file, entry.name, data);
    }
    statefile_finish(file);
    return statefile_result(hostfile_save(path, file));
}

int statefile_check(std::string_view path, std::string& messages) {
    messages.clear();
    const byte_vector file = hostfile_load(path, largest_file).value_or(byte_vector{});
    const auto sections = statefile_split(file);
    if (!sections || !is_for_this_machine(*sections)) return statefile_failed;

    int result = statefile_ok;
    for (const statefile_section& stored : *sections) result |= check_section(stored, messages);
    return result;
}

int statefile_load(std::string_view path) {
    // An unreadable file is treated as an empty one, which has no processor section and so fails
    // below, before the running machine is touched.
    const byte_vector file = hostfile_load(path, largest_file).value_or(byte_vector{});
    const auto sections = statefile_split(file);
    if (!sections || !is_for_this_machine(*sections)) return statefile_failed;

    disconnect_machine();
    const int result = load_sections(*sections);
    // From disconnect_machine on there is no way back to the old state, so a failure ends in a
    // hard reset.
    result == statefile_failed ? pccore_hard_reset() : resume_machine();
    return result;
}
