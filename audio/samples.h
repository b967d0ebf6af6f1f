// Short recordings, such as drums, and a stream that plays several at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "audio/mixer.h"
#include "support/bytes.h"

using pcm_sample = std::vector<int16_t>;  // mono, at the mixing rate

// Decode a WAVE file. Empty when it is missing or refused.
pcm_sample sample_load_image(byte_view image, unsigned rate);
pcm_sample sample_load_file(std::string_view path, unsigned rate);

inline constexpr int32_t sample_full_volume = 4096;

struct sample_track {
    std::span<const int16_t> sample;
    std::span<const int16_t> rest;  // still to be played; empty while the track is stopped
    bool left;
    bool right;
    bool loops;
    int32_t volume;

    void start() { rest = sample; }
    void stop() { rest = {}; }
};

using sample_track_set = std::array<sample_track, 6>;

void samples_mix(sample_track_set& tracks, std::span<mix_frame> frames);
