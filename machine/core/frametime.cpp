/*
 * Turns host milliseconds into whole frames at a 16.16 rate and carries the remainder in
 * `fraction`, so it is not lost between polls. A reset sets the tick that the next count is
 * measured from and leaves the rate alone.
 */
#include "machine/core/frametime.h"

#include <algorithm>
#include <utility>

#include "machine/core/host.h"
#include "machine/core/wiring.h"

namespace {

constexpr unsigned fraction_bits = 16;
constexpr uint32_t longest_pause_ms = 1000;

uint32_t last_tick;
uint32_t frames_per_ms;  // 16.16
uint32_t frame_count;
uint32_t fraction;

}  // namespace

void frametime_reset() {
    last_tick = host_tick_ms();
    frame_count = fraction = 0;
}

void frametime_set_rate(uint32_t seconds, uint32_t frames) {
    // 8192 / 125 is 65536 / 1000.
    frames_per_ms = uint64_t{frames} * 8192 / std::max(seconds, 1u) / 125;
}

void frametime_set_count(uint32_t count) {
    frame_count = count;
}

uint32_t frametime_count() {
    const uint32_t tick = host_tick_ms();
    // Unsigned subtraction gives the right distance even when the tick has wrapped past zero.
    const uint32_t elapsed = tick - std::exchange(last_tick, tick);
    if (elapsed != 0) {
        seeksnd_poll(tick);
        // At 60 frames a second the rate is 3932, so 17 ms make 66844: one frame, with 1308
        // carried over.
        const uint32_t total = frames_per_ms * std::min(elapsed, longest_pause_ms) + fraction;
        fraction = bit_field(total, 0, fraction_bits);
        frame_count += total >> fraction_bits;
    }
    return frame_count;
}
