#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "support/bytes.h"

// Where a MIDI connection's messages go. The two routines own the device between them: it is closed when they
// are destroyed.
struct midi_output {
    std::function<void(uint32_t)> send_short = [](uint32_t) {};  // as midi::pack makes it
    std::function<void(byte_view)> send_long = [](byte_view) {};
};

// The output to anything that has a send_short and a send_long.
template <typename Device>
midi_output midi_output_to(std::shared_ptr<Device> device) {
    return {[device](uint32_t message) { device->send_short(message); },
            [device](byte_view message) { device->send_long(message); }};
}
