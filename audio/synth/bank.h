// The instruments of the built-in synthesiser CORDIALE: GF1 patches, named by "timidity.cfg" and converted
// for one output rate. Synthesisers share a module, which lives for as long as any of them holds it.
#pragma once

#include <array>
#include <memory>

#include "audio/synth/config.h"
#include "audio/synth/patch.h"

// By program in a melodic bank, by note in a drum set.
using synth_instrument_table = std::array<std::unique_ptr<const synth_instrument>, synth_programs>;

struct synth_module {
    unsigned rate;
    synth_config config;
    std::array<std::unique_ptr<synth_instrument_table>, synth_slots> slots{};  // null while nothing is loaded
};

// Reads the configuration and loads nothing yet. Null when there is no "timidity.cfg".
std::shared_ptr<synth_module> synthbank_create(unsigned rate);

// A patch that is missing or refused leaves its program empty.
void synthbank_load_all(synth_module& module);
void synthbank_load_slot(synth_module& module, unsigned slot);

// The instrument of that slot or, failing that, of bank 0 or drum set 0. Null when neither has one.
const synth_instrument* synthbank_find(const synth_module& module, unsigned slot, unsigned program);
