// The MIDI kind of `comm_port`, whatever the devices at its far end. What the guest writes is put together
// into messages, has its programs mapped, and is shown in the key display and remembered for the state file.
#pragma once

#include <memory>
#include <string_view>

#include "frontend/host/ports/logic/midi_output.h"
#include "machine/core/comm_port.h"
#include "support/ring.h"

using midi_input_queue = ring<uint8_t, 1024>;

// What does not fit is lost. Of short messages, only channel messages are kept.
void midi_queue_short(midi_input_queue& queue, uint32_t message);
void midi_queue_long(midi_input_queue& queue, byte_view bytes);

// `input` may be null. Releasing the connection lets go of both ends.
comm_port* midi_connection_create(midi_output output, std::shared_ptr<midi_input_queue> input,
                                  std::string_view module_name);
