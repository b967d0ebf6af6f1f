// MIDI connections to the host: a Windows device, the built-in synthesiser or the MT32Sound library for
// output, and a Windows device for input. All are chosen by name.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <string>
#include <string_view>
#include <vector>

#include "machine/core/comm_port.h"

inline constexpr char midi_name_mapper[] = "MIDI MAPPER";
inline constexpr char midi_name_synth[] = "CORDIALE";
inline constexpr char midi_name_mt32[] = "MT32Sound";

// The Windows devices, in the order of their numbers. One that cannot be asked has an empty name.
std::vector<std::string> midiport_output_names();
std::vector<std::string> midiport_input_names();

// Null when neither end could be opened.
comm_port* midiport_create(std::string_view output_name, std::string_view input_name,
                           std::string_view module_name);

// For the main window's MM_MIM_DATA and MM_MIM_LONGDATA.
void midiport_input_data(HMIDIIN device, uint32_t message);
void midiport_input_long(HMIDIIN device, const MIDIHDR* header);
