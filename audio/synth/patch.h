// GF1 patch files (".pat"), and the form in which the synthesiser plays them.
//
//   239 bytes   header of the file, its one instrument and its one layer
//   96 bytes    header of a sample, followed by its data; and so on for each sample
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "audio/synth/config.h"
#include "support/stream.h"

// Positions in a sample are fixed-point numbers with this many bits of fraction.
inline constexpr unsigned synth_fraction_bits = 12;

inline constexpr unsigned synth_envelope_stages = 6;

// Bits of `modes`.
namespace gf1_mode {
inline constexpr uint8_t sixteen_bits = 0x01;
inline constexpr uint8_t is_unsigned = 0x02;
inline constexpr uint8_t looping = 0x04;
inline constexpr uint8_t bidirectional = 0x08;
inline constexpr uint8_t reverse = 0x10;
inline constexpr uint8_t sustain = 0x20;
inline constexpr uint8_t envelope = 0x40;
}  // namespace gf1_mode

// Tremolo or vibrato; all zero when the patch has none.
struct synth_modulation {
    int32_t sweep_increment;  // how fast the depth fades in
    int32_t pace;             // tremolo: phase for each control step; vibrato: frames for each phase step
    uint8_t depth;
};

struct synth_sample {
    std::vector<int16_t> data;  // with a zero behind the end, for the interpolation
    int32_t loop_start;         // positions; a looping sample has loop_start < loop_end <= length
    int32_t loop_end;
    int32_t length;
    uint32_t sample_rate;    // 0 once it is resampled to a fixed pitch at the output rate
    uint32_t low_frequency;  // millihertz, like the next two
    uint32_t high_frequency;
    uint32_t root_frequency;
    std::array<int32_t, synth_envelope_stages> envelope_rates;
    std::array<int32_t, synth_envelope_stages> envelope_offsets;
    int32_t volume;  // 128 is unity
    synth_modulation tremolo;
    synth_modulation vibrato;
    uint8_t modes;
    uint8_t pan;
};

struct synth_instrument {
    uint32_t fixed_frequency;           // millihertz; 0 when it follows the key
    std::vector<synth_sample> samples;  // at least one
};

// Nothing when the file is no patch, is cut short or holds figures that cannot be played.
std::optional<synth_instrument> gf1_load_instrument(stream& file, const synth_cfg_entry& entry,
                                                    unsigned output_rate);
