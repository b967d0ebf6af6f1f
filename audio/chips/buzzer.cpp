/*
 * Turns changes of the speaker's level into samples. The timer and the system port each supply one
 * half of the level, log_level records each change with its distance in time from the last, and
 * buzzer_stream plays the log back, either as a tone that the level switches on and off or as the
 * bare level. A change of pitch or mode calls mix_catch_up first, so that earlier frames still
 * sound the old way.
 */
#include "audio/chips/buzzer.h"

#include "cpu/cpu.h"
#include "machine/board/pit.h"
#include "machine/board/system_port.h"
#include "machine/core/settings.h"

beep_state beep;

namespace {

constexpr uint32_t frame_time = 0x10000;
constexpr uint32_t never = 0x40000000;
constexpr uint32_t events_before_mixing = 128;
constexpr unsigned least_audible_count = 128;

struct {
    unsigned rate;
    int32_t volume;
    uint32_t time_per_clock;
} config;

void log_level() {
    const uint32_t level = beep.counter_level & beep.gate_open;
    if (level == beep.level) return;
    if (beep.event_count >= events_before_mixing) mix_catch_up();
    beep.level = level;
    // With a full log the change is not recorded, but beep.level already has it and
    // buzzer_restart_events passes it on.
    if (beep.event_count >= beep.events.size()) return;

    const uint32_t now = cpu_clock_now();
    beep.events[beep.event_count++] = {(now - beep.last_event_clock) * config.time_per_clock, level};
    beep.last_event_clock = now;
}

// Walks through the logged events, a frame at a time.
class event_player {
public:
    event_player() { take_event(); }

    // Passes over up to `most` frames in which nothing changes, and gives their count.
    size_t skip_steady_frames(size_t most) {
        // A delay of 28000h is two and a half frames: 2 are passed over and 8000h stays for
        // mix_frame_of_events.
        const size_t count = std::min<size_t>(next_.delay / frame_time, most);
        next_.delay -= count * frame_time;
        return count;
    }

    // The share of the next frame for which the level is high.
    int32_t mix_frame_of_events() {
        uint32_t left = frame_time;
        uint32_t high = 0;
        while (next_.delay <= left) {
            left -= next_.delay;
            if (beep.stream_level) high += next_.delay;
            beep.stream_level = next_.level;
            if (beep.mode == beep_mode::tone) beep.tone_phase = 0;
            take_event();
        }
        next_.delay -= left;
        if (beep.stream_level) high += left;
        // With the volume at 2 and a rise a quarter into the frame, high is C000h and the result
        // 1536. A frame that is high throughout gives 2048, which is also the peak of
        // next_tone_sample.
        return high * config.volume >> 6;
    }

private:
    void take_event() {
        next_ = taken_ < beep.event_count ? beep.events[taken_++] : beep_event{never, beep.stream_level};
    }

    beep_event next_;
    uint32_t taken_ = 0;
};

int32_t next_tone_sample() {
    int32_t sum = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        sum += bit_is_set(beep.tone_phase, 15) ? 1 : -1;
        beep.tone_phase += beep.tone_step;
    }
    return sum * config.volume * 256;
}

void mix_events(std::span<mix_frame> frames) {
    event_player player;
    for (mix_frame& frame : frames) frame.add(player.mix_frame_of_events());
}

void mix_tone(std::span<mix_frame> frames) {
    event_player player;
    while (!frames.empty()) {
        const size_t steady = player.skip_steady_frames(frames.size());
        if (steady == 0) frames.front().add(player.mix_frame_of_events());
        if (beep.stream_level) {
            for (mix_frame& frame : frames.first(steady)) frame.add(next_tone_sample());
        }
        // A steady count of 0 means that one frame was mixed from events, so at least one goes by
        // on each turn.
        frames = frames.subspan(std::max<size_t>(steady, 1));
    }
}

}  // namespace

void buzzer_set_rate(unsigned rate) {
    config.rate = rate;
    // This also puts the volume back to 2, so a call of buzzer_set_volume has to follow it to
    // last.
    config.volume = 2;
}

void buzzer_set_volume(unsigned volume) {
    config.volume = volume & 3;
}

void buzzer_update_clock() {
    // Both sides are divided by 25 to keep the product within 32 bits. At 44100 Hz and a CPU clock
    // of 9830400 Hz, 1764 * 65536 / 393216 gives 294 units per clock.
    config.time_per_clock = config.rate / 25 * frame_time / (pccore_config.cpu_clock_hz / 25);
}

void buzzer_reset() {
    buzzer_update_clock();
    beep = {};
    beep.mode = beep_mode::tone;
    buzzer_restart_events();
}

void buzzer_set_pitch(unsigned count) {
    mix_catch_up();
    beep.tone_step = 0;
    if (count < least_audible_count || config.rate == 0) return;
    constexpr uint64_t step_scale = 16384, step_limit = 0x8000;
    // The step covers a quarter of a frame, with 10000h to a cycle. For a base clock of 2457600
    // Hz, a rate of 48000 Hz and a count of 1024 it is 819, so a cycle takes about 20 frames, or
    // 2400 Hz.
    const uint64_t step = pccore_config.base_clock_hz * step_scale / config.rate / count;
    if (step < step_limit) beep.tone_step = step;
}

void buzzer_set_mode() {
    const auto mode = static_cast<beep_mode>(bit_field(pit[pit_beep].control, 2, 2));
    if (mode == beep.mode) return;
    mix_catch_up();
    beep.mode = mode;
    beep.counter_level = beep.level = 0;
    buzzer_restart_events();
}

void buzzer_pit_onoff(bool level) {
    beep.counter_level = level;
    log_level();
}

void buzzer_port_onoff() {
    beep.gate_open = !(sysport_c & sysport_c_beep_off);
    log_level();
}

void buzzer_restart_events() {
    beep.event_count = 0;
    beep.stream_level = beep.level;
    beep.last_event_clock = mix_clock_base();
}

void buzzer_stream(std::span<mix_frame> frames) {
    if (config.volume == 0) return;
    if (beep.mode == beep_mode::tone) mix_tone(frames);
    // A speaker that stands still is silent, wherever it stands.
    if (beep.mode == beep_mode::events && beep.event_count > 0) mix_events(frames);
}

bool buzzer_state_is_valid() {
    // event_player reads the log up to event_count, so a larger count would take it past the end
    // of the array.
    return beep.event_count <= beep.events.size();
}
