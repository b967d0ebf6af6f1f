// A MIDI port's instrument map, which replaces the programs of a song written for another sound module.
//
//   @CHANNEL TYPE                   channel 1-16 is of the type LA, PCM, GS or RHYTHM
//   BANK PROGRAM TARGET[:OTHER]     on type 0-2, program 1-128 is sent as TARGET, or as OTHER if given
//
// Any other line is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "audio/midi/midi.h"

enum class midi_channel_type : uint8_t { la, pcm, gs, rhythm };

struct midi_program_map {
    midi_program_map();  // the map that changes nothing

    std::array<midi_channel_type, midi::channels> channel_types{};
    std::array<std::array<uint8_t, 128>, 3> programs;  // for each type but rhythm
};

// False when there is no such file, which leaves the map that changes nothing.
bool midimap_load(midi_program_map& map, std::string_view path);

uint8_t midimap_translate(const midi_program_map& map, unsigned channel, uint8_t program);
