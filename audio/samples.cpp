/*
 * Decodes whole recordings into memory and plays each by shrinking its rest from the front as
 * samples are added to the frames. samples_mix hands the same run of frames to each track, so they
 * all begin at its first frame and sound together.
 */
#include "audio/samples.h"

#include "audio/wavedec.h"
#include "support/bits.h"
#include "support/files.h"

namespace {

constexpr size_t largest_file = 64 * megabyte;

void mix_track(sample_track& track, std::span<mix_frame> frames) {
    while (!track.rest.empty() && !frames.empty()) {
        const size_t count = std::min(track.rest.size(), frames.size());
        for (size_t i = 0; i < count; ++i) {
            // A volume of 4096 is a factor of 1, so 2048 turns 1000 into 500.
            const int32_t value = track.rest[i] * track.volume >> 12;
            frames[i].add(track.left ? value : 0, track.right ? value : 0);
        }
        frames = frames.subspan(count);
        track.rest = track.rest.subspan(count);
        // Restarting within the run leaves no gap: a loop of 300 samples fills 1000 frames as 300,
        // 300, 300 and 100.
        if (track.rest.empty() && track.loops) track.start();
    }
}

}  // namespace

pcm_sample sample_load_image(byte_view image, unsigned rate) {
    std::optional<wavedec_context> decoder = wavedec_open(image);
    if (!decoder || !wavedec_set_output(*decoder, rate, 1)) return {};

    pcm_sample sample;
    std::array<int16_t, 1024> piece;
    while (const size_t count = wavedec_read(*decoder, piece))
        sample.insert(sample.end(), piece.begin(), piece.begin() + count);
    return sample;
}

pcm_sample sample_load_file(std::string_view path, unsigned rate) {
    const std::optional<byte_vector> image = hostfile_load(path, largest_file);
    return image ? sample_load_image(*image, rate) : pcm_sample{};
}

void samples_mix(sample_track_set& tracks, std::span<mix_frame> frames) {
    for (sample_track& track : tracks) mix_track(track, frames);
}
