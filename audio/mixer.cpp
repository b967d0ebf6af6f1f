/*
 * Gathers frames in one buffer that two sides move along. mix_catch_up turns the clocks since
 * clock_base into whole frames, lets the registered streams add into them, and moves the base on.
 * The host takes the first half between mix_lock and mix_unlock, and a half that is short is
 * completed on the spot. After mix_create, mix_update_clock must run before clocks can become
 * frames, since clock_part is zero until then.
 */
#include "audio/mixer.h"

#include <array>
#include <vector>

#include "audio/chips/buzzer.h"
#include "cpu/cpu.h"
#include "machine/core/host.h"
#include "machine/core/settings.h"
#include "support/bytes.h"

namespace {

constexpr unsigned extra_ms = 20;
constexpr unsigned frames_between_polls = 100;

struct stream_slot {
    void* handle;
    mix_stream_fn stream;

    bool operator==(const stream_slot&) const = default;
};

struct {
    std::vector<mix_frame> buffer;
    size_t half;
    size_t ready;  // frames mixed, from the start of the buffer
    bool locked;
    std::array<stream_slot, 16> slots;
    size_t slots_used;

    unsigned rate;
    uint32_t rate_part;  // this many frames last `clock_part` clocks
    uint32_t clock_part;
    int32_t least_clocks;  // worth a catch-up: those of two frames
    uint32_t clock_base;
    unsigned frames_since_poll;
} mix_core;

bool has_buffer() {
    return !mix_core.buffer.empty();
}

std::span<stream_slot> streams() {
    return std::span(mix_core.slots).first(mix_core.slots_used);
}

// Frames for which there is no room are dropped, not delayed.
void mix_render(size_t count) {
    const std::span<mix_frame> frames = clipped(std::span(mix_core.buffer), mix_core.ready, count);
    if (frames.empty()) return;
    std::ranges::fill(frames, mix_frame{});
    for (const stream_slot& slot : streams()) slot.stream(slot.handle, frames);
    mix_core.ready += frames.size();
}

void saturate(std::span<int16_t> to, std::span<const mix_frame> from, int32_t mix_frame::*first,
              int32_t mix_frame::*second) {
    for (size_t i = 0; i < std::min(to.size() / 2, from.size()); ++i) {
        to[2 * i] = saturate_s16(from[i].*first);
        to[2 * i + 1] = saturate_s16(from[i].*second);
    }
}

}  // namespace

bool mix_create(unsigned rate, unsigned latency_ms) {
    mix_core = {};
    if (!mix_rate_is_supported(rate)) return false;
    mix_core.half = audioout_create_stream(rate, latency_ms);
    if (mix_core.half == 0) return false;
    audioout_clear();
    mix_core.rate = rate;
    // Sized last, because a buffer that is not empty marks the mixer as working. At 44100 the
    // extra part is 44100 * 20 / 1000 = 882 frames.
    mix_core.buffer.resize(mix_core.half + rate * extra_ms / 1000);
    return true;
}

void mix_destroy() {
    if (!has_buffer()) return;
    audioout_stop();
    audioout_release_stream();
    mix_core = {};
}

void mix_update_clock() {
    if (!has_buffer()) return;
    mix_core.rate_part = mix_core.rate / 25;
    mix_core.clock_part = pccore_config.cpu_clock_hz / 25;
    // Keeps the product of the two parts to about 32 bits. At 44100 and 200 MHz they start as 1764
    // and 8000000, the limit is 536, and two halvings give 441 and 2000000, the same ratio.
    const uint32_t largest_rate_part = bit(24) / (mix_core.clock_part >> 8);
    while (mix_core.rate_part > largest_rate_part) {
        mix_core.rate_part = (mix_core.rate_part + 1) / 2;
        mix_core.clock_part = (mix_core.clock_part + 1) / 2;
    }
    mix_core.least_clocks = mix_core.clock_part * 2 / mix_core.rate_part;
    mix_core.clock_base = cpu_clock_now();
}

void mix_reset() {
    if (!has_buffer()) return;
    audioout_clear();
    mix_core.slots_used = 0;
    mix_core.ready = 0;
    mix_restart_clock();
}

void mix_restart_clock() {
    mix_core.clock_base = cpu_clock_now();
    buzzer_restart_events();
}

unsigned mix_rate() {
    return mix_core.rate;
}

void mix_add_stream(void* handle, mix_stream_fn stream) {
    if (!has_buffer() || !stream || mix_core.slots_used == mix_core.slots.size()) return;
    mix_core.slots[mix_core.slots_used++] = {handle, stream};
}

void mix_remove_stream(void* handle, mix_stream_fn stream) {
    // The survivors keep their order, and what remove returns is the leftover tail, as long as the
    // number of matches.
    mix_core.slots_used -= std::ranges::remove(streams(), stream_slot{handle, stream}).size();
}

void mix_catch_up() {
    if (mix_core.clock_part == 0) return;
    // The signed difference stays right when the 32-bit clock wraps, and a base ahead of the
    // present gives a negative count, which mixes nothing.
    const int32_t clocks = cpu_clock_now() - mix_core.clock_base;
    if (clocks < mix_core.least_clocks) return;

    const uint64_t frames = mix_frames_in(clocks);
    mix_render(frames);
    // Only the clocks of whole frames are used up: at 44100 and 20 MHz, 2000 clocks make 4 frames,
    // the base moves by 1814, and 186 clocks wait for the next call. Until here, mix_clock_base
    // still gives streams the start of their run.
    mix_core.clock_base += frames * mix_core.clock_part / mix_core.rate_part;
    buzzer_restart_events();

    mix_core.frames_since_poll += frames;
    if (mix_core.frames_since_poll >= frames_between_polls) {
        mix_core.frames_since_poll = 0;
        // Polled last, since the host may take a half here, and mix_lock may then render and move
        // the base itself.
        audioout_poll();
    }
}

uint32_t mix_clock_base() {
    return mix_core.clock_base;
}

uint64_t mix_frames_in(uint32_t clocks) {
    return uint64_t{clocks} * mix_core.rate_part / mix_core.clock_part;
}

size_t mix_frames_ready() {
    return mix_core.ready;
}

std::span<const mix_frame> mix_lock() {
    if (mix_core.locked || !has_buffer()) return {};
    mix_core.locked = true;
    if (mix_core.ready < mix_core.half) {
        mix_render(mix_core.half - mix_core.ready);
        // The frames just added stand for time up to the present and beyond; with the old base,
        // the clocks since then would be mixed twice.
        mix_restart_clock();
    }
    return std::span(mix_core.buffer).first(mix_core.half);
}

void mix_unlock(std::span<const mix_frame> half) {
    if (half.empty()) return;
    // Frames mixed past the half move to the front: with a half of 2048 and 2100 ready, 52 remain.
    // mix_lock has seen to it that a whole half is ready.
    std::shift_left(mix_core.buffer.begin(), mix_core.buffer.begin() + mix_core.ready, mix_core.half);
    mix_core.ready -= mix_core.half;
    mix_core.locked = false;
}

void mix_saturate_s16(std::span<int16_t> to, std::span<const mix_frame> from) {
    saturate(to, from, &mix_frame::left, &mix_frame::right);
}

void mix_saturate_s16_swapped(std::span<int16_t> to, std::span<const mix_frame> from) {
    saturate(to, from, &mix_frame::right, &mix_frame::left);
}
