/*
 * Chooses the two ends of a MIDI connection by name, opens them, and joins them with the module
 * name into one port.
 */
#include "frontend/host/ports/midi_port.h"

#include "frontend/host/audioout.h"
#include "frontend/host/ports/logic/synth_output.h"
#include "frontend/host/ports/mt32.h"
#include "frontend/program.h"
#include "support/sjis.h"

namespace {

std::optional<midi_output> open_output(std::string_view name) {
    std::optional<midi_output> output;
    if (sjis_equal_nocase(name, midi_name_synth)) output = synth_output_open(audioout_synth_module());
    if (sjis_equal_nocase(name, midi_name_mt32)) output = mt32_open();
    // A built-in module that did not open falls through to here, so a Windows device of the same
    // name can take its place.
    return output ? output : midi_device_open_output(name);
}

}  // namespace

comm_port* midiport_create(std::string_view output_name, std::string_view input_name,
                           std::string_view module_name) {
    std::optional<midi_output> output = open_output(output_name);
    std::shared_ptr<midi_input_queue> input = midi_device_open_input(input_name, main_window);
    if (!output && !input) return nullptr;
    // Without an output, the default one takes messages and does nothing with them.
    return midi_connection_create(std::move(output).value_or(midi_output{}), std::move(input), module_name);
}
