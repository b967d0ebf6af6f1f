// The mixer: turns sound that changes at instants of the processor's clock into frames at the host's rate.
//
// Every generator is a stream, a routine that adds its output into a run of frames. Whoever is about to
// change what a stream plays calls mix_catch_up first, so that the change lands on the right frame.
//
//   buffer  | half: what the host takes next | extra: 20 ms, for when it comes late |
//
// Without a host stream there is no buffer, every routine here does nothing, and the machine runs silent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

struct mix_frame {
    int32_t left;
    int32_t right;

    void add(int32_t to_left, int32_t to_right) {
        left += to_left;
        right += to_right;
    }
    void add(int32_t to_both) { add(to_both, to_both); }
};

// Adds to the frames, and never clears them.
using mix_stream_fn = void (*)(void* handle, std::span<mix_frame> frames);

constexpr bool mix_rate_is_supported(unsigned rate) {
    return rate == 11025 || rate == 22050 || rate == 44100;
}

// ---- For the machine

bool mix_create(unsigned rate, unsigned latency_ms);  // false when there will be no sound
void mix_destroy();
void mix_update_clock();  // the processor's clock rate may have changed
void mix_reset();  // drops what is mixed, and every stream: owners add theirs again when they are bound
void mix_restart_clock();  // the processor's clock has jumped: what is mixed ends at the present

// ---- For the generators

unsigned mix_rate();  // 0 without sound

// Streams are mixed in the order they were added. There is room for sixteen.
void mix_add_stream(void* handle, mix_stream_fn stream);
void mix_remove_stream(void* handle, mix_stream_fn stream);

// The same for a routine that takes its record, or none.
template <auto Stream, typename Record>
void mix_add_stream(Record& record) {
    mix_add_stream(&record, [](void* handle, std::span<mix_frame> frames) {
        Stream(*static_cast<Record*>(handle), frames);
    });
}

template <auto Stream>
void mix_add_stream() {
    mix_add_stream(nullptr, [](void*, std::span<mix_frame> frames) { Stream(frames); });
}

// Mixes up to the present. It may poll the host, which may take a half.
void mix_catch_up();

uint32_t mix_clock_base();                // the processor clock at which the next frame begins
uint64_t mix_frames_in(uint32_t clocks);  // whole frames; for streams, which run only while there is sound

// ---- For the host

size_t mix_frames_ready();

// The next half, mixed ahead of the processor if it is not complete. Empty when there is none to give.
std::span<const mix_frame> mix_lock();
void mix_unlock(std::span<const mix_frame> half);  // takes whatever mix_lock gave

// Converts as many frames as both sides hold to interleaved 16-bit samples.
using mix_converter_fn = void (*)(std::span<int16_t> to, std::span<const mix_frame> from);
void mix_saturate_s16(std::span<int16_t> to, std::span<const mix_frame> from);
void mix_saturate_s16_swapped(std::span<int16_t> to, std::span<const mix_frame> from);

constexpr int16_t saturate_s16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}
