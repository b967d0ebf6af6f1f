// What a sound module has been told about each channel, so that it can be told again after a state load.
#pragma once

#include <array>
#include <cstdint>

#include "audio/midi/midi.h"
#include "frontend/host/ports/logic/midi_output.h"

inline constexpr auto midi_tracked_controllers =
    std::to_array<uint8_t>({0, 1, 5, 7, 10, 11, 64, 65, 66, 67, 84, 91, 93, 94, 71, 72, 73, 74});

// All ones stand for a value that was never sent.
struct midi_channel_record {
    uint8_t program;
    uint8_t pressure;
    uint16_t bend;  // the two data bytes
    uint8_t untracked_controller;
    std::array<uint8_t, midi_tracked_controllers.size()> controllers;
    uint8_t reserved[9];
};
static_assert(sizeof(midi_channel_record) == 32);  // saved byte for byte

using midi_channel_records = std::array<midi_channel_record, midi::channels>;

midi_channel_records midi_channels_unset();
void midi_channels_note(midi_channel_records& channels, uint8_t status, uint8_t data1, uint8_t data2);
void midi_channels_resend(const midi_channel_records& channels, const midi_output& output);

// The state file's form. Loading is refused, and changes nothing, when the header is not ours.
byte_vector midi_channels_save(const midi_channel_records& channels);
[[nodiscard]] bool midi_channels_load(midi_channel_records& channels, byte_view blob);
