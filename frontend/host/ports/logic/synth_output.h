// The built-in synthesiser as a MIDI output.
#pragma once

#include "audio/synth/bank.h"
#include "frontend/host/ports/logic/midi_output.h"

// Nothing without instruments.
std::optional<midi_output> synth_output_open(std::shared_ptr<const synth_module> instruments);
