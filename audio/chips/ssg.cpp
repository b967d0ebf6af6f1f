/*
 * Turns register writes into oscillator steps, envelope settings and click counters, and renders
 * from those in eight substeps a frame. ssg_write_reg() converts with factors that ssg_init()
 * derives from the host's rate, so ssg_init() has to run before a reset, and a later change of
 * rate needs ssg_restore(). ssg_stream() steps one envelope and one noise source for the chip, and
 * run_channel() joins the noise to the tone of each channel that is not silent.
 */
#include "audio/chips/ssg.h"

#include "machine/core/host.h"
#include "support/bytes.h"
#include "support/random.h"

std::array<ssg_state, 3> ssg_chips;

namespace {

constexpr int32_t substeps = 8;
constexpr unsigned shortest_audible_period = 10;
constexpr unsigned envelope_clock_hz = 125000;

// The complement of the mixer register, and a channel's two bits of it.
constexpr uint8_t any_tone = 0x07;
constexpr uint8_t any_noise = 0x38;
constexpr uint8_t tone_on = 0x01;
constexpr uint8_t noise_on = 0x08;

constexpr uint8_t level_from_envelope = 0x10;
constexpr uint8_t loudest = 15;

// An envelope's mode: the direction of this ramp, and what follows it. Without a flag, the opposite ramp.
constexpr uint8_t falling = 0x00;
constexpr uint8_t rising = 0x0F;
constexpr uint8_t then_holds = 0x10;
constexpr uint8_t holds_loud = 0x20;
constexpr uint8_t then_repeats = 0x40;

// Shapes below 8 end in silence whichever way they ramp. Of those that hold, 0Bh and 0Dh hold
// loud, as just one of bits 1 and 2 is set. 0Eh rises and falls in turn.
constexpr uint8_t mode_of_shape(uint8_t shape) {
    const bool holds = bit_is_set(shape, 0), alternates = bit_is_set(shape, 1), rises = bit_is_set(shape, 2);
    const uint8_t direction = rises ? rising : falling;
    if (!bit_is_set(shape, 3)) return direction | then_holds;
    if (holds) return direction | then_holds | bits_if(rises != alternates, holds_loud);
    return direction | bits_if(!alternates, then_repeats);
}

struct {
    unsigned rate;
    uint32_t step_of_period_1;  // before its shift
    uint16_t click_frames;
    std::array<int32_t, 16> amplitude;
} config;

// The phase takes 32 bits for a full wave. At 44100 Hz, period 100 gives 371519 / 100 = 3715,
// shifted to 15216640: a wave of about 282 substeps or 35 frames, which is 1250 Hz.
uint32_t step_of_period(unsigned period) {
    return config.step_of_period_1 / period << 12;
}

uint16_t register_pair(const ssg_state& psg, unsigned first) {
    return make_word(psg.registers[first], psg.registers[first + 1]);
}

void update_tone(ssg_state& psg, unsigned channel) {
    const unsigned period = bit_field(register_pair(psg, ssg_reg::tone_periods + 2 * channel), 0, 12);
    // A step of 0 freezes the wave at its present half. It also keeps a period of 0 out of the
    // division.
    psg.channels[channel].tone.step = period >= shortest_audible_period ? step_of_period(period) : 0;
}

void step_envelope(ssg_envelope& envelope) {
    // A hold leaves `frames_left` at 0, so later calls stop here until the shape is written again.
    if (envelope.frames_left == 0 || --envelope.frames_left > 0) return;
    if (envelope.steps_left == 0) {
        if (envelope.mode & then_holds) {
            envelope.volume = envelope.mode & holds_loud ? loudest : 0;
            return;
        }
        if (!(envelope.mode & then_repeats)) envelope.mode ^= rising;
        envelope.steps_left = loudest + 1;
    }
    envelope.frames_left = envelope.frames_per_step;
    // The count runs from 15 to 0, which is the falling ramp itself; the exclusive or with 0Fh
    // turns it into 0 to 15. The mask drops the mode's flags.
    envelope.volume = (envelope.mode ^ --envelope.steps_left) & loudest;
}

// These two give a bit for each substep of the frame, set where the wave is high.
uint8_t run_noise(ssg_state& psg) {
    uint8_t pattern = 0;
    for (int i = 0; i < substeps; ++i) {
        const int32_t before = psg.noise.phase;
        psg.noise.phase -= psg.noise.step;
        // The phase runs downwards, so a rise of its signed value marks a wrap, and the noise then
        // takes a new random bit.
        if (static_cast<int32_t>(psg.noise.phase) > before) psg.noise_high = bit_is_set(random_next(), 8);
        pattern |= psg.noise_high << i;
    }
    return pattern;
}

uint8_t run_tone(ssg_oscillator& tone) {
    uint8_t pattern = 0;
    for (int i = 0; i < substeps; ++i) {
        tone.phase += tone.step;
        pattern |= !bit_is_set(tone.phase, 31) << i;
    }
    return pattern;
}

// The sum over a frame of a wave that is 1 or -1.
int32_t run_channel(ssg_channel& channel, uint8_t sources, uint8_t noise) {
    if (!(sources & (tone_on | noise_on))) {
        // The output steps with the level and sinks back, which is how software plays samples on a PSG.
        if (channel.click_frames == 0) return 0;
        --channel.click_frames;
        return substeps;
    }
    const uint8_t high =
        (sources & tone_on ? run_tone(channel.tone) : 0) | bits_if(sources & noise_on, noise);
    // Four high substeps of eight cancel to 0, and eight give 8.
    return 2 * std::popcount(high) - substeps;
}

}  // namespace

void ssg_init(unsigned rate) {
    config.rate = rate;
    // Period 1 stands for 125000 Hz: 125000 * 2^32 / 8 substeps equals 655360000 * 25 * 4096, and
    // step_of_period() supplies the 4096 by its shift.
    config.step_of_period_1 = rate == 0 ? 0 : 655360000 / (rate / 25);
    config.click_frames = std::max(rate / 11025 * 2, 1u);
}

void ssg_set_volume(unsigned volume) {
    constexpr double ratio_of_levels = 1.41492;
    double amplitude = 3072;
    // Each level is about 3 dB below the one above. With a volume of 64, level 15 gives 384 and
    // level 13 gives 191. Level 0 is not written and stays 0.
    for (unsigned level = loudest; level > 0; --level) {
        config.amplitude[level] = volume * static_cast<int32_t>(amplitude) >> 9;
        amplitude /= ratio_of_levels;
    }
}

void ssg_reset(ssg_state& psg) {
    constexpr uint8_t port_b_is_output = 0x80;
    // Also puts the channels back on both sides, so ssg_set_channel_mask() has to be called after
    // a reset, not before.
    psg = {};
    psg.registers[ssg_reg::mixer] = port_b_is_output | any_noise | any_tone;
    psg.registers[ssg_reg::port_a] = psg.registers[ssg_reg::port_b] = 0xFF;
    ssg_restore(psg);
}

// Writing the shape again restarts the envelope, so a restored ramp begins from its first step.
void ssg_restore(ssg_state& psg) {
    for (uint8_t reg = 0; reg < ssg_reg::port_a; ++reg) ssg_write_reg(psg, reg, psg.registers[reg]);
}

void ssg_write_reg(ssg_state& psg, uint8_t reg, uint8_t value) {
    reg %= ssg_reg::count;
    if (reg < ssg_reg::port_a) mix_catch_up();
    psg.registers[reg] = value;

    // `psg` has to be an element of `ssg_chips`, since its number comes from its place there.
    const unsigned chip = &psg - ssg_chips.data();
    if (reg < ssg_reg::noise_period) {
        update_tone(psg, reg / 2);
    } else if (reg == ssg_reg::noise_period) {
        psg.noise.step = step_of_period(std::max(bit_field(value, 0, 5), 1u));
    } else if (reg == ssg_reg::mixer) {
        keyview_psg_mixer(chip);
        psg.click_frames = config.click_frames;
    } else if (reg < ssg_reg::envelope_period) {
        const unsigned channel = reg - ssg_reg::levels;
        keyview_psg_volume(chip, channel);
        psg.click_frames = psg.channels[channel].click_frames = config.click_frames;
    } else if (reg < ssg_reg::envelope_shape) {
        const unsigned frames =
            register_pair(psg, ssg_reg::envelope_period) * config.rate / envelope_clock_hz;
        // A step of 0 frames would look like a finished hold to step_envelope().
        psg.envelope.frames_per_step = std::max(frames, 1u);
    } else if (reg == ssg_reg::envelope_shape) {
        psg.envelope.mode = mode_of_shape(value);
        psg.envelope.steps_left = loudest + 1;
        // Makes the next frame take the first step at once.
        psg.envelope.frames_left = 1;
    }
}

uint8_t ssg_read_reg(const ssg_state& psg, uint8_t reg) {
    return psg.registers[reg % ssg_reg::count];
}

void ssg_set_channel_mask(ssg_state& psg, unsigned channel, ssg_output output) {
    psg.channels[channel].output = output;
}

void ssg_stream(ssg_state& psg, std::span<mix_frame> frames) {
    const uint8_t sources = ~psg.registers[ssg_reg::mixer];
    // With all sources off, only clicks can sound, so frames beyond the counter are skipped
    // altogether.
    if (!(sources & (any_tone | any_noise))) {
        frames = clipped(frames, 0, psg.click_frames);
        psg.click_frames -= frames.size();
    }

    for (mix_frame& frame : frames) {
        step_envelope(psg.envelope);
        const uint8_t noise = sources & any_noise ? run_noise(psg) : 0;
        for (unsigned number = 0; number < psg.channels.size(); ++number) {
            const uint8_t level = psg.registers[ssg_reg::levels + number];
            const int32_t amplitude =
                config.amplitude[level & level_from_envelope ? psg.envelope.volume : level & loudest];
            // The tone phase and click counter of a silent channel stand still.
            if (amplitude == 0) continue;

            ssg_channel& channel = psg.channels[number];
            const int32_t value = amplitude * run_channel(channel, sources >> number, noise);
            frame.add(channel.output == ssg_output::right_only ? 0 : value,
                      channel.output == ssg_output::left_only ? 0 : value);
        }
    }
}
