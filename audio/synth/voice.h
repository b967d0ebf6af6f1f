// One of the synthesiser's voices: a sample played at a pitch, shaped by its envelope, tremolo and vibrato.
//
//   sounding -> sustained   the key is let go with the pedal down
//            -> released    the envelope runs its last three stages, or a loop without one is left
//            -> dying       cut off: faded within 20 frames
//            -> free        at the end of the sample or of the envelope
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "audio/synth/patch.h"

enum class voice_state : uint8_t { free, sounding, sustained, released, dying };

inline constexpr uint8_t synth_pan_centre = 64;

// Left and right. Voices are summed at 13 bits above the output's level, which takes more than 32.
using stereo_gain = std::array<int32_t, 2>;
using wide_frame = std::array<int64_t, 2>;
inline constexpr unsigned synth_amplitude_bits = 13;

// The running side of a `synth_modulation`.
struct voice_modulation {
    int32_t sweep_position;
    uint32_t phase;
};

struct synth_voice {
    voice_state state;
    uint8_t channel;
    uint8_t note;
    uint8_t velocity;
    uint8_t pan;
    const synth_sample* sample;

    float pitch_ratio;  // samples for each output frame, before the bend
    float bent_ratio;
    int64_t position;  // these two with synth_fraction_bits
    int32_t increment;
    bool backwards;  // in a bidirectional loop

    stereo_gain base_volume;  // before the envelope and the tremolo
    stereo_gain amplitude;
    unsigned frames_to_control_step;

    int32_t envelope_volume;
    int32_t envelope_target;
    int32_t envelope_increment;  // 0 while the envelope holds
    unsigned next_envelope_stage;

    voice_modulation tremolo;
    int32_t tremolo_factor;  // 4096 is unity
    voice_modulation vibrato;
    unsigned frames_to_vibrato_step;

    bool is_busy() const { return state != voice_state::free; }
    bool is_held() const { return state == voice_state::sounding || state == voice_state::sustained; }
};

// Starts the voice afresh. It is heard once its bend and its volume are set.
void voice_start(synth_voice& voice, const synth_sample& sample, uint32_t frequency, unsigned output_rate);
void voice_set_bend(synth_voice& voice, float factor);
void voice_set_volume(synth_voice& voice, int32_t channel_volume);  // with the voice's velocity and pan
void voice_release(synth_voice& voice);

// Adds a busy voice's next frames to `mix`. `scratch` is at least as long.
void voice_render(synth_voice& voice, std::span<wide_frame> mix, std::span<int16_t> scratch);
