// The kinds of sound module that a MIDI port can be said to lead to, which differ in how they are reset.
#pragma once

#include <array>
#include <string_view>

#include "support/bytes.h"

struct midi_module {
    std::string_view name;
    byte_view reset_message;
};
extern const std::array<midi_module, 12> midi_modules;

// Names are compared by their letters and digits. Empty for an unknown one.
byte_view midi_module_reset_message(std::string_view name);
