// The size of the host's sound buffer.
#pragma once

#include <algorithm>

#include "support/bits.h"

inline constexpr unsigned shortest_latency_ms = 40;
inline constexpr unsigned longest_latency_ms = 1000;

// 0 for a rate that is not offered.
constexpr unsigned stream_half_frames(unsigned rate, unsigned latency_ms) {
    if (rate != 11025 && rate != 22050 && rate != 44100) return 0;
    return round_up(rate * std::clamp(latency_ms, shortest_latency_ms, longest_latency_ms) / 2000, 4);
}
