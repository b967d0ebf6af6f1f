// MIDI connections to the host: a Windows device, the built-in synthesiser or the MT32Sound library for
// output, and a Windows device for input. All are chosen by name.
#pragma once

#include <string_view>

#include "frontend/host/ports/midi_devices.h"

inline constexpr char midi_name_synth[] = "CORDIALE";
inline constexpr char midi_name_mt32[] = "MT32Sound";

// Null when neither end could be opened.
comm_port* midiport_create(std::string_view output_name, std::string_view input_name,
                           std::string_view module_name);
