/*
 * Finds patches, converts them and hands them out. synthbank_create only reads the configuration,
 * the load routines fill a slot's table from its configured entries, and synthbank_find looks only
 * at what is loaded. Its fallback therefore works only once bank 0 or drum set 0 has been loaded
 * too. The module owns the instruments whose pointers are given out.
 */
#include "audio/synth/bank.h"

#include <algorithm>

#include "support/path.h"
#include "support/sjis.h"

namespace {

std::optional<synth_instrument> load_patch(const synth_module& module, const synth_cfg_entry& entry) {
    const auto path = synthcfg_find_file(module.config, path_cut_extension(entry.name) + ".pat");
    if (!path) return {};
    std::optional<stream> file = stream_open_read(*path);
    if (!file) return {};
    return gf1_load_instrument(*file, entry, module.rate);
}

// A drum's root frequency often says nothing: many patches leave it at middle C, and a kick pitched from
// there to its key would be too low to hear. Only one patch on several keys, as for toms, is meant to follow
// them.
synth_cfg_entry tuned(synth_cfg_entry entry, unsigned key, const synth_cfg_table& table) {
    const auto has_same_patch = [&](const auto& other) {
        return sjis_equal_nocase(other.second.name, entry.name);
    };
    // The count includes the entry itself, so more than 1 means that the patch is shared. One tom
    // patch on keys 41 and 43 gets the notes 41 and 43, while a kick found only on key 36 gets
    // none.
    if (entry.is_drum && !entry.note && std::ranges::count_if(table, has_same_patch) > 1) entry.note = key;
    return entry;
}

}  // namespace

std::shared_ptr<synth_module> synthbank_create(unsigned rate) {
    std::optional<synth_config> config = synthcfg_read("timidity.cfg");
    if (!config || rate == 0) return nullptr;
    return std::make_shared<synth_module>(synth_module{rate, std::move(*config)});
}

void synthbank_load_all(synth_module& module) {
    for (unsigned slot = 0; slot < synth_slots; ++slot) synthbank_load_slot(module, slot);
}

void synthbank_load_slot(synth_module& module, unsigned slot) {
    const auto configured = module.config.slots.find(slot);
    if (configured == module.config.slots.end()) return;

    std::unique_ptr<synth_instrument_table>& table = module.slots[slot];
    for (const auto& [program, entry] : configured->second) {
        // A loaded instrument is not replaced, so pointers from synthbank_find outlast further
        // loads; a patch that failed is tried again.
        if (table && (*table)[program]) continue;
        std::optional<synth_instrument> instrument =
            load_patch(module, tuned(entry, program, configured->second));
        if (!instrument) continue;
        if (!table) table = std::make_unique<synth_instrument_table>();
        (*table)[program] = std::make_unique<synth_instrument>(std::move(*instrument));
    }
}

const synth_instrument* synthbank_find(const synth_module& module, unsigned slot, unsigned program) {
    // For drum set 8, which is slot 17, the second candidate is slot 1.
    for (const unsigned candidate : {slot, synth_slot_of(0, synth_slot_is_drums(slot))}) {
        const auto& table = module.slots[candidate];
        if (table && (*table)[program]) return (*table)[program].get();
    }
    return nullptr;
}
