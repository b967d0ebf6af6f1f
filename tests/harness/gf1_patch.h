// GF1 patch files for tests of the synthesiser.
#pragma once

#include <array>
#include <vector>

#include "audio/synth/patch.h"

// Whole periods of a sine.
std::vector<int16_t> sine_samples(size_t count, size_t period);

// Unless changed: a looped sine that sounds at the pitch of its key, and stops soon after the key is let go.
struct patch_sample {
    std::vector<int16_t> data = sine_samples(400, 100);  // without gf1_mode::sixteen_bits, the low bytes
    uint32_t loop_start = 100;                           // in samples
    uint32_t loop_end = 300;
    uint16_t rate = 30000;
    uint32_t root_frequency = 300'000;
    uint32_t low_frequency = 0;
    uint32_t high_frequency = 20'000'000;
    uint8_t balance = 7;
    std::array<uint8_t, 6> envelope_rates{};
    std::array<uint8_t, 6> envelope_offsets{};
    std::array<uint8_t, 3> tremolo{};  // sweep, rate and depth
    std::array<uint8_t, 3> vibrato{};
    uint8_t modes = gf1_mode::sixteen_bits | gf1_mode::looping;
};

inline constexpr size_t patch_header_size = 239;
byte_vector patch_file(const std::vector<patch_sample>& samples = {patch_sample{}});
