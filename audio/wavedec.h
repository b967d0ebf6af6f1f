// Decodes a RIFF WAVE image to 16-bit samples at any rate and channel count.
//
//   formats    PCM of 8 or 16 bits, Microsoft ADPCM, IMA ADPCM
//   channels   1 or 2
//   rates      8000 to 96000 Hz
//
// The "fmt " chunk must come first, and chunks are not padded to even sizes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/rate_converter.h"
#include "support/bytes.h"

// Points into the image, which must outlive it.
struct wavedec_context {
    byte_reader data{{}};
    unsigned rate = 0;
    unsigned channels = 0;
    size_t block_bytes = 0;
    void (*decode_block)(wavedec_context&, byte_view) = nullptr;
    byte_view coefficients;  // Microsoft ADPCM: pairs of 16-bit values

    std::vector<int16_t> block;  // decoded, with the channels interleaved

    // The block as it is read: at the output rate, for each output channel.
    struct output_channel {
        rate_converter<12> converter;
        std::vector<int16_t> samples{};
    };
    std::vector<output_channel> outputs;
    size_t frames_read = 0;
};

// Set up for the file's own rate and channels. Nothing when the image is refused.
std::optional<wavedec_context> wavedec_open(byte_view image);

// Before the first read. False, and nothing changes, for a rate or channel count outside the range.
[[nodiscard]] bool wavedec_set_output(wavedec_context& decoder, unsigned rate, unsigned channels);

// Fills `samples` with whole frames and gives the count of samples written; 0 at the end of the data.
size_t wavedec_read(wavedec_context& decoder, std::span<int16_t> samples);
