/*
 * Takes the mixer's output in halves of 64 frames, records it on request and measures the
 * recording. pass_seconds() moves emulated time on in short steps and has the mixer catch up after
 * each, and audioout_poll() then collects the full halves. They reach `tape` only while
 * record_while() has set it and the stream is playing. Otherwise they are dropped, so that the
 * mixer's queue still drains.
 */
#include "tests/harness/memory_sound.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

#include "audio/mixer.h"
#include "machine/core/host.h"
#include "tests/harness/test_machine.h"

memory_sound sound_host;

namespace {

constexpr unsigned frames_in_half = 64;

std::optional<recording> tape;

double mean_of(const std::vector<int16_t>& samples) {
    // The divisor of at least 1 gives an empty track a mean of 0.
    return std::accumulate(samples.begin(), samples.end(), 0.0) / std::max<size_t>(samples.size(), 1);
}

void record_half(std::span<const mix_frame> half) {
    std::array<int16_t, 2 * frames_in_half> samples;
    (sound_host.swapped ? mix_saturate_s16_swapped : mix_saturate_s16)(samples, half);
    // Frames are interleaved: even places are left, odd ones right.
    for (size_t i = 0; i < samples.size(); ++i)
        (i % 2 ? tape->right : tape->left).samples.push_back(samples[i]);
}

void take_what_is_due() {
    // The mixer has to produce the frames for the time that has passed before the poll can take
    // them.
    mix_catch_up();
    audioout_poll();
}

}  // namespace

// ---- The host's side

unsigned audioout_create_stream(unsigned rate, unsigned) {
    if (!sound_host.has_device) return 0;
    sound_host.rate = rate;
    return frames_in_half;
}

void audioout_release_stream() {
    sound_host.rate = 0;
}

void audioout_clear() {}

void audioout_play() {
    sound_host.playing = true;
}

void audioout_stop() {
    sound_host.playing = false;
}

void audioout_poll() {
    while (mix_frames_ready() >= frames_in_half) {
        const std::span<const mix_frame> half = mix_lock();
        if (half.empty()) return;
        if (tape && sound_host.playing) record_half(half);
        mix_unlock(half);
    }
}

void audioout_set_swap_lr(bool swapped) {
    sound_host.swapped = swapped;
}

bool audioout_wave_play(seek_wave wave, bool loop) {
    memory_sound::wave& played = sound_host.seek_waves[static_cast<size_t>(wave)];
    played = {played.plays + 1, loop};
    return true;
}

void audioout_wave_stop(seek_wave wave) {
    sound_host.seek_waves[static_cast<size_t>(wave)].looping = false;
}

// ---- Recording

recording record_while(const std::function<void()>& action) {
    take_what_is_due();
    // Fewer than 64 frames may be left over from before the action. They come out first on the
    // tape and are cut off below. With 40 left over and 100 new ones, two halves are taped, 128
    // frames, of which 88 remain; 12 stay in the mixer.
    const size_t mixed_before = mix_frames_ready();
    // The rate is noted before the action runs, so the stream should exist by then.
    tape = {{sound_host.rate, {}}, {sound_host.rate, {}}};
    action();
    take_what_is_due();

    recording heard = *std::exchange(tape, std::nullopt);
    for (std::vector<int16_t>* samples : {&heard.left.samples, &heard.right.samples})
        samples->erase(samples->begin(), samples->begin() + std::min(mixed_before, samples->size()));
    return heard;
}

void pass_seconds(double seconds) {
    // Steps of 5 ms; the last is cut to what is left, so 12 ms pass as 5, 5 and 2.
    const int64_t step = pccore_config.cpu_clock_hz / 200;
    for (int64_t left = std::llround(seconds * pccore_config.cpu_clock_hz); left > 0; left -= step) {
        test_machine::pass_clocks(std::min(left, step));
        take_what_is_due();
    }
}

recording record_sound(double seconds) {
    return record_while([=] { pass_seconds(seconds); });
}

// ---- Measuring

double sound_track::pitch() const {
    const double mean = mean_of(samples);
    const double well_below = mean - level() / 2;  // ripple about the mean is no crossing
    std::vector<double> crossings;
    bool was_below = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] < well_below) was_below = true;
        if (!was_below || samples[i] < mean) continue;
        // Places the crossing between two samples by a straight line: from -100 to 300 about a
        // mean of 0, it lies 0.75 before i. The sample before i exists and is below the mean, or
        // the crossing would have been found earlier.
        crossings.push_back(i - (samples[i] - mean) / (samples[i] - samples[i - 1]));
        was_below = false;
    }
    if (crossings.size() < 2) return 0;
    // n crossings span n - 1 periods: 11 of them over 1000 samples at 44100 Hz give 441 Hz.
    return rate * (crossings.size() - 1) / (crossings.back() - crossings.front());
}

double sound_track::level() const {
    const double mean = mean_of(samples);
    double sum = 0;
    for (const int16_t sample : samples) sum += (sample - mean) * (sample - mean);
    return std::sqrt(sum / std::max<size_t>(samples.size(), 1));
}

int sound_track::peak() const {
    int peak = 0;
    // abs() works on int, so -32768 gives 32768, which int16_t could not hold.
    for (const int16_t sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

double sound_track::duration() const {
    // Searches from the end, so the distance to rend() counts the samples up to the last sounding
    // one: 0, 5, 0, 0 gives 2, and silence gives 0.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), std::identity());
    return static_cast<double>(samples.rend() - last) / rate;
}

sound_track sound_track::part(double from_seconds, double to_seconds) const {
    const auto kept = clipped(std::span(samples), from_seconds * rate, (to_seconds - from_seconds) * rate);
    return {rate, {kept.begin(), kept.end()}};
}
