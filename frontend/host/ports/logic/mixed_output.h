#pragma once

#include <utility>

#include "audio/mixer.h"
#include "frontend/host/ports/logic/midi_output.h"

// A sound module in software, which is a stream of the mixer for as long as it is open. A `Module` has
// send_short, send_long and mix.
template <typename Module>
class mixed_output {
public:
    explicit mixed_output(auto&&... arguments) : module_(std::forward<decltype(arguments)>(arguments)...) {
        mix_add_stream(this, mix);
    }
    mixed_output(const mixed_output&) = delete;
    ~mixed_output() { mix_remove_stream(this, mix); }

    void send_short(uint32_t message) {
        mix_catch_up();
        module_.send_short(message);
    }

    void send_long(byte_view message) {
        mix_catch_up();
        module_.send_long(message);
    }

private:
    static void mix(void* self, std::span<mix_frame> frames) {
        static_cast<mixed_output*>(self)->module_.mix(frames);
    }

    Module module_;
};
