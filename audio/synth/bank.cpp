#include "audio/synth/bank.h"

#include "support/path.h"

namespace {

std::optional<synth_instrument> load_patch(const synth_module& module, const synth_cfg_entry& entry) {
    const auto path = synthcfg_find_file(module.config, path_cut_extension(entry.name) + ".pat");
    if (!path) return {};
    std::optional<stream> file = stream_open_read(*path);
    if (!file) return {};
    return gf1_load_instrument(*file, entry, module.rate);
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
        if (table && (*table)[program]) continue;
        std::optional<synth_instrument> instrument = load_patch(module, entry);
        if (!instrument) continue;
        if (!table) table = std::make_unique<synth_instrument_table>();
        (*table)[program] = std::make_unique<synth_instrument>(std::move(*instrument));
    }
}

const synth_instrument* synthbank_find(const synth_module& module, unsigned slot, unsigned program) {
    for (const unsigned candidate : {slot, synth_slot_of(0, synth_slot_is_drums(slot))}) {
        const auto& table = module.slots[candidate];
        if (table && (*table)[program]) return (*table)[program].get();
    }
    return nullptr;
}
