// The MIDI devices of Windows, by name. "MIDI MAPPER" is the mapper, unless a device is called that.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/host/ports/logic/midi_connection.h"
#include "frontend/win32.h"

inline constexpr char midi_name_mapper[] = "MIDI MAPPER";

// In the order of their numbers. One that cannot be asked has an empty name.
std::vector<std::string> midiport_output_names();
std::vector<std::string> midiport_input_names();

std::optional<midi_output> midi_device_open_output(std::string_view name);

// The device is open for as long as the queue is held; null when it cannot be opened. It sends what it
// receives to `window`, which hands its MM_MIM_DATA and MM_MIM_LONGDATA to the two routines below.
std::shared_ptr<midi_input_queue> midi_device_open_input(std::string_view name, HWND window);
void midiport_input_data(HMIDIIN device, uint32_t message);
void midiport_input_long(HMIDIIN device, const MIDIHDR* header);
