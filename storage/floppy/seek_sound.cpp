/*
 * Turns head movements into a busy period and a noise. seeksnd_head_move compares the new cylinder
 * with the one remembered for the drive, starts the noise and schedules the event that calls
 * seeksnd_busy_end. The noise ends separately, when seeksnd_poll finds its time over, so that
 * function has to be called regularly. One busy flag and one noise serve all the drives.
 */
#include "storage/floppy/seek_sound.h"

#include <cstdlib>
#include <utility>

#include "machine/core/event.h"
#include "machine/core/host.h"
#include "machine/core/wiring.h"
#include "storage/floppy/fdc.h"

namespace {

constexpr uint32_t turn_ms = 166;  // of a disk at 360 rpm
constexpr uint32_t bytes_per_turn = 8 * kilobyte;
constexpr unsigned steps_that_cost_a_turn = 32;
constexpr uint32_t single_step_ms = 25;
constexpr uint32_t ms_per_step = 15;
constexpr uint8_t cylinder_at_power_on = 42;

// A noise is interrupted only by a louder one.
enum class noise : uint8_t { none, single_step, long_seek };

struct {
    bool head_busy;
    std::array<uint8_t, floppy_drive_count> cylinder;
    noise playing;
    uint32_t stop_tick;
} state;

void make_noise(noise wanted, uint32_t ms) {
    // This relies on the order of the enumerators. An equal noise is refused too, so a second long
    // seek does not extend the first.
    if (state.playing >= wanted) return;
    const bool is_long = wanted == noise::long_seek;
    audioout_wave_play(is_long ? seek_wave::long_seek : seek_wave::single_step, is_long);
    state.playing = wanted;
    state.stop_tick = host_tick_ms() + ms;
}

void keep_busy(auto schedule, uint32_t time) {
    // No event is scheduled for zero time, so the flag must not be set: nothing would clear it.
    if (time == 0) return;
    state.head_busy = true;
    schedule(event_id::floppy_head, time, seeksnd_busy_end, event_from::now);
}

}  // namespace

void seeksnd_head_move(unsigned drive, uint8_t cylinder, uint32_t bytes) {
    // The exchange stores the new position even when the sound is off, so the step count is right
    // if it is turned on later.
    const unsigned steps =
        std::abs(cylinder - std::exchange(state.cylinder[drive % floppy_drive_count], cylinder));
    if (!machine_config.Seek_Snd) return keep_busy(event_schedule, bytes * pccore_config.clock_multiple);

    if (steps == 1) make_noise(noise::single_step, single_step_ms);
    if (steps > 1) make_noise(noise::long_seek, steps * ms_per_step);
    // A transfer of 1024 bytes takes 1024 * 166 / 8192 = 20 ms, and 186 ms after 32 steps or more.
    // The division rounds down, so under 50 bytes with a shorter seek give no busy time.
    keep_busy(event_schedule_ms,
              bytes * turn_ms / bytes_per_turn + (steps >= steps_that_cost_a_turn ? turn_ms : 0));
}

bool seeksnd_head_is_busy() {
    return state.head_busy;
}

// The signed difference copes with the wrap: at tick 0xFFFFFFF0 with a stop at 0x10 it is -32, so
// the noise goes on.
void seeksnd_poll(uint32_t tick_ms) {
    // The tick count wraps.
    if (static_cast<int32_t>(tick_ms - state.stop_tick) < 0) return;
    if (std::exchange(state.playing, noise::none) == noise::long_seek)
        audioout_wave_stop(seek_wave::long_seek);
}

void seeksnd_reset() {
    audioout_wave_stop(seek_wave::long_seek);
    state = {};
    // Follows the clearing, which sets the cylinders to 0. A first seek to cylinder 0 thus counts
    // 42 steps, enough for the extra turn.
    state.cylinder.fill(cylinder_at_power_on);
}

void seeksnd_cancel() {
    // Only the busy period ends; a noise goes on until seeksnd_poll stops it.
    seeksnd_busy_end();
    event_cancel(event_id::floppy_head);
}

void seeksnd_busy_end() {
    state.head_busy = false;
}
