/*
 * Builds GF1 patch files in memory, so that tests need no recorded instruments. The file header is
 * followed by a 96-byte header and the data for each sample in turn. Fields that are not set stay
 * zero.
 */
#include "tests/harness/gf1_patch.h"

#include <cmath>
#include <numbers>

std::vector<int16_t> sine_samples(size_t count, size_t period) {
    std::vector<int16_t> samples(count);
    // With a period of 100, sample 25 is 32767 and sample 75 is -32767.
    for (size_t i = 0; i < count; ++i)
        samples[i] = std::lround(32767 * std::sin(2 * std::numbers::pi * i / period));
    return samples;
}

byte_vector patch_file(const std::vector<patch_sample>& samples) {
    byte_vector file;
    append_bytes(file, bytes_of("GF1PATCH110\0ID#000002"));
    file.resize(patch_header_size);
    file[82] = file[151] = 1;
    // The count is one byte, so at most 255 samples fit.
    file[198] = samples.size();

    for (const patch_sample& sample : samples) {
        const uint32_t width = sample.modes & gf1_mode::sixteen_bits ? 2 : 1;
        byte_vector header(96);
        // Sizes and loop points are given in samples but stored in bytes: the default 400 samples
        // with a loop from 100 to 300 become 800, 200 and 600.
        write_le<uint32_t>(header, 8, sample.data.size() * width);
        write_le<uint32_t>(header, 12, sample.loop_start * width);
        write_le<uint32_t>(header, 16, sample.loop_end * width);
        write_le<uint16_t>(header, 20, sample.rate);
        write_le<uint32_t>(header, 22, sample.low_frequency);
        write_le<uint32_t>(header, 26, sample.high_frequency);
        write_le<uint32_t>(header, 30, sample.root_frequency);
        header[36] = sample.balance;
        std::ranges::copy(sample.envelope_rates, &header[37]);
        std::ranges::copy(sample.envelope_offsets, &header[43]);
        std::ranges::copy(sample.tremolo, &header[49]);
        std::ranges::copy(sample.vibrato, &header[52]);
        header[55] = sample.modes;
        append_bytes(file, header);
        for (const int16_t value : sample.data) append_bytes(file, bytes_of(value).first(width));
    }
    return file;
}
