// CORDIALE, the built-in MIDI synthesiser: 16 channels that share 24 voices.
//
//   controllers   bank, data entry (the bend range), volume, pan, expression, sustain, channel modes
//   exclusive     GM on and off, master volume, and of GS: reset, master volume, and a part's bank,
//                 program, use for rhythm and reception of bank select
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "audio/midi/midi.h"
#include "audio/mixer.h"
#include "audio/synth/bank.h"
#include "audio/synth/voice.h"

// What "reset all controllers" puts back.
struct synth_controls {
    bool is_drums = false;
    bool pedal_down = false;
    bool is_mono = false;
    uint8_t volume = 90;
    uint8_t expression = 127;
    float bend_factor = 1;
};

struct synth_channel : synth_controls {
    bool accepts_bank = false;
    uint8_t bank = 0;                              // for the next program change
    const synth_instrument* instrument = nullptr;  // these two as the last one chose them
    uint8_t drum_set = 0;
    uint8_t pan = synth_pan_centre;
    uint8_t bend_range = 2;  // semitones
    uint16_t parameter = 0;  // the registered parameter that data entry sets
};

struct synth_instance {
    std::shared_ptr<const synth_module> module;
    uint8_t running_status = 0;
    uint8_t master_volume = 0;
    std::array<synth_channel, midi::channels> channels{};
    std::array<synth_voice, 24> voices{};

    std::vector<int16_t> scratch;
    std::vector<wide_frame> sums;
    std::vector<mix_frame> output;
};

// `frames`, kept between 512 and 16384, is the most that one render gives. Null without a module.
std::unique_ptr<synth_instance> synth_open(std::shared_ptr<const synth_module> module, size_t frames);

// As midi::pack makes it, or only the data bytes for running status.
void synth_short_message(synth_instance& synth, uint32_t message);
void synth_sysex(synth_instance& synth, byte_view message);  // from F0h to F7h

// Up to `frames` frames, good until the next call. None while no voice is busy.
std::span<const mix_frame> synth_render(synth_instance& synth, size_t frames);
