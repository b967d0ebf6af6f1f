/*
 * Runs the FM channels at the chip's own sample rate and averages the results into mixer frames.
 * Register writes and key changes first bring the mixer up to date, then alter `generator`; the
 * streams reach it through mix_chips, run_chips and run_channel. Two marks save work: `playing`
 * has the operators whose envelopes still run, and `active` tells whether the last chip sample had
 * a channel to run. fmg_init has to come before fmg_reset, whose register writes copy speeds out
 * of the tables, and fmg_set_channels after it, because the reset goes back to one bank without
 * panning.
 */
#include "audio/chips/fmg.h"

#include <utility>

#include "audio/chips/fm_operator.h"
#include "audio/chips/opn_registers.h"
#include "machine/core/host.h"

fm_key_state fm_keys;

namespace {

// The lengths of a frame and of a chip sample, in one unit.
constexpr int32_t frame_length = 256;
// At 44100 frames and 55466 chip samples a second, a sample lasts 203.5 of a frame's 256 units.
// Halving both rates keeps the ratio.
constexpr int32_t sample_length = 203;

constexpr unsigned operator_count = 4;
constexpr uint8_t all_operators = 0x0F;

// Where an operator's output goes: to modulate a later operator, or out of the channel.
enum route : uint8_t { to_all_three, to_second, to_third, to_fourth, to_output };

// The fourth operator always goes to the output.
struct algorithm {
    std::array<route, 3> routes;
    uint8_t carriers;
};
// The carriers are the operators routed to the output, and the fourth. In algorithm 4 these are
// the second and the fourth, hence 0b1010.
constexpr algorithm algorithms[8] = {
    {{to_second, to_third, to_fourth}, 0b1000},  {{to_third, to_third, to_fourth}, 0b1000},
    {{to_fourth, to_third, to_fourth}, 0b1000},  {{to_second, to_fourth, to_fourth}, 0b1000},
    {{to_second, to_output, to_fourth}, 0b1010}, {{to_all_three, to_output, to_output}, 0b1110},
    {{to_second, to_output, to_output}, 0b1110}, {{to_output, to_output, to_output}, 0b1111},
};

struct fm_channel {
    std::array<fm_operator, operator_count> operators;
    algorithm wiring{};
    uint8_t playing = 0;         // a bit for each operator whose envelope runs
    uint8_t feedback_shift = 0;  // 0 for no feedback
    int32_t feedback = 0;        // the first operator's last output
    uint8_t pan = 0;
    bool panned = false;
    std::array<fm_pitch, 4> pitches;  // the channel's, then the three of the special mode
};

struct chip_sample {
    int64_t left = 0;
    int64_t right = 0;
};

struct generator_state {
    std::array<fm_channel, fm_channel_count> channels;
    unsigned channel_count = fm_bank_channels;
    bool active = false;
    chip_sample last;
    int32_t remainder = 0;  // less than 0 by as much of `last` as belongs to the next frame
} generator;

struct {
    int32_t volume;
    int32_t left_into_right;
    int32_t right_into_left;
} config;

// ---- Registers

void update_pitches(unsigned number) {
    // Entry 0 is the channel's own pitch, which the fourth operator keeps in the special mode.
    // Only the third channel of a bank has this mode.
    constexpr unsigned special_pitch_of_operator[operator_count] = {2, 3, 1, 0};
    const bool special = number % fm_bank_channels == 2 && fm_keys.special_mode[number / fm_bank_channels];
    fm_channel& channel = generator.channels[number];
    for (unsigned i = 0; i < operator_count; ++i)
        channel.operators[i].set_pitch(channel.pitches[special ? special_pitch_of_operator[i] : 0]);
}

void write_operator(unsigned number, uint8_t reg, uint8_t value) {
    // The registers name the operators in the order first, third, second, fourth.
    constexpr unsigned register_order[operator_count] = {0, 2, 1, 3};
    const unsigned index = register_order[bit_field(reg, 2, 2)];
    constexpr uint8_t kind_bits = 0xF0;
    const uint8_t kind = reg & kind_bits;
    fm_channel& channel = generator.channels[number];
    channel.operators[index].write(kind, value);
    // The write may have cut the note short, and no later advance() would report that end.
    if (channel.operators[index].is_at_rest()) channel.playing &= ~bit(index);
    // Detune, multiple and key scaling reach the operator's steps only through set_pitch.
    if (kind != opn_reg::total_level && kind != opn_reg::decay && kind != opn_reg::sustain_level_release)
        update_pitches(number);
}

void write_channel(unsigned first_channel, uint8_t reg, uint8_t value) {
    const unsigned selected = reg & 3;
    fm_channel& channel = generator.channels[first_channel + selected];
    // The special pitches belong to the bank's third channel, whichever of the three the register
    // selects.
    fm_pitch& special_pitch = generator.channels[first_channel + 2].pitches[selected + 1];
    switch (reg - selected) {
    case opn_reg::pitch_high: channel.pitches[0].high_latch = value; break;
    case opn_reg::special_pitch_high: special_pitch.high_latch = value; break;
    case opn_reg::pitch_low:
        channel.pitches[0].write_low(value);
        update_pitches(first_channel + selected);
        break;
    case opn_reg::special_pitch_low:
        special_pitch.write_low(value);
        update_pitches(first_channel + 2);
        break;
    case opn_reg::feedback_algorithm:
        channel.wiring = algorithms[bit_field(value, 0, 3)];
        // Stronger feedback is a smaller shift: 1 gives 7 and 7 gives 1, while 0 stays 0 and turns
        // it off.
        channel.feedback_shift = (8 - bit_field(value, 3, 3)) % 8;
        break;
    case opn_reg::pan: channel.pan = value & (opn_to_left | opn_to_right); break;
    }
}

// ---- Synthesis

// The first operator modulates itself, and then sends on the mean of its last two outputs.
int32_t run_first_operator(fm_channel& channel, int32_t level) {
    const fm_operator& first = channel.operators[0];
    if (channel.feedback_shift == 0) return first.wave(level, 0);
    const int32_t output = first.wave(level, channel.feedback >> channel.feedback_shift);
    return (output + std::exchange(channel.feedback, output)) / 2;
}

int32_t run_channel(fm_channel& channel) {
    std::array<int32_t, operator_count> levels;
    for (unsigned i = 0; i < operator_count; ++i) {
        // All four operators move on, even the inaudible ones, so that their phases and envelopes
        // keep time.
        if (!channel.operators[i].advance()) channel.playing &= ~bit(i);
        levels[i] = channel.operators[i].level();
    }

    std::array<int32_t, 5> sums{};  // by route
    const auto run = [&](unsigned i) {
        // A route to one operator has that operator's index as its value, so `sums[i]` is its own
        // input and `sums[to_all_three]` the one they share. A level of 0 or less must not reach
        // wave(), since it indexes the amplitudes and can be negative.
        return levels[i] > 0 ? channel.operators[i].wave(levels[i], sums[i] + sums[to_all_three]) : 0;
    };
    // The order matters: each route leads to a later operator, so every input is complete before
    // it is used. A silent first operator leaves `feedback` as it was.
    if (levels[0] > 0) sums[channel.wiring.routes[0]] = run_first_operator(channel, levels[0]);
    sums[channel.wiring.routes[1]] += run(1);
    sums[channel.wiring.routes[2]] += run(2);
    return sums[to_output] + run(3);
}

// With the cross-mix a channel's modulators run on after its carriers have ended.
template <bool CrossMix>
chip_sample run_chips() {
    int64_t left = 0, centre = 0, right = 0;
    generator.active = false;
    for (fm_channel& channel : std::span(generator.channels).first(generator.channel_count)) {
        // Without the cross-mix a channel is skipped, and its modulators stand still, once no
        // carrier runs.
        if (!(channel.playing & (CrossMix ? all_operators : channel.wiring.carriers))) continue;
        generator.active = true;
        const uint8_t pan = channel.panned ? channel.pan : 0;
        (pan == opn_to_left ? left : pan == opn_to_right ? right : centre) += run_channel(channel);
    }
    // At level 32 one side receives about as much as the other side has. The centre takes no part.
    const int64_t into_left = CrossMix ? (right >> 5) * config.right_into_left : 0;
    const int64_t into_right = CrossMix ? (left >> 5) * config.left_into_right : 0;
    return {(left + into_left + centre) >> 4, (right + into_right + centre) >> 4};
}

// A frame is the mean of the chip samples it overlaps, each weighted by the overlap.
template <bool CrossMix>
void mix_chips(std::span<mix_frame> frames) {
    // Leaving here keeps `last` and `remainder` as they were, until a key event makes the
    // generator active again.
    if (!generator.active) return;
    for (mix_frame& frame : frames) {
        chip_sample sum;
        const auto add_last = [&](int32_t overlap) {
            sum.left += overlap * generator.last.left;
            sum.right += overlap * generator.last.right;
        };
        // From a remainder of 0, the first frame takes 203 units of one sample and 53 of the next,
        // leaving -150. The second frame begins with those 150 units and takes 106 of a third
        // sample. The weights come to 256 each time, which the shift by 8 below divides out.
        add_last(-generator.remainder);
        for (generator.remainder += frame_length; generator.remainder > 0;
             generator.remainder -= sample_length) {
            generator.last = run_chips<CrossMix>();
            add_last(std::min(generator.remainder, sample_length));
        }
        frame.add((sum.left >> 8) * config.volume >> 11, (sum.right >> 8) * config.volume >> 11);
    }
}

}  // namespace

void fmg_init(unsigned rate) {
    fm_build_tables(rate);
}

void fmg_set_volume(unsigned volume) {
    config.volume = volume * 5 / 4;
}

void fmg_set_crossmix(unsigned flags, unsigned level) {
    config.left_into_right = bits_if(bit_is_set(flags, 0), low_byte(level));
    config.right_into_left = bits_if(bit_is_set(flags, 1), low_byte(level));
}

void fmg_reset() {
    generator = {};
    fm_keys = {};
    for (unsigned first_channel = 0; first_channel < fm_channel_count; first_channel += fm_bank_channels) {
        for (uint8_t reg = opn_reg::detune_multiple; reg < opn_reg::fm_end; ++reg)
            fmg_write_reg(first_channel, reg, 0xFF);
    }
}

void fmg_set_channels(const fm_layout& layout) {
    generator.channel_count = layout.count;
    for (unsigned number = 0; number < fm_channel_count; ++number) {
        if (bit_is_set(layout.channels, number)) generator.channels[number].panned = layout.panned;
    }
}

void fmg_write_reg(unsigned first_channel, uint8_t reg, uint8_t value) {
    const unsigned selected = reg & 3;
    // Registers whose low two bits are 3 belong to no channel.
    if (selected == fm_bank_channels || reg < opn_reg::detune_multiple) return;
    mix_catch_up();
    if (reg < opn_reg::pitch_low) {
        write_operator(first_channel + selected, reg, value);
    } else {
        write_channel(first_channel, reg, value);
    }
}

void fmg_set_special_mode(unsigned first_channel, uint8_t timer_control) {
    constexpr uint8_t mode_bits = 0xC0;
    // Only noted here: the operators take up the change at the next write that updates their
    // pitches.
    fm_keys.special_mode[first_channel / fm_bank_channels] = timer_control & mode_bits;
}

void fmg_keyon(unsigned number, uint8_t value) {
    mix_catch_up();
    fm_keys.key_on[number] = value;
    // Without this mix_chips would return before it ever looked at the channel.
    generator.active = true;

    const unsigned keys = value >> 4;
    fm_channel& channel = generator.channels[number];
    // Bits are only added here. A released operator goes on playing until its envelope runs out
    // and run_channel clears its bit.
    channel.playing |= keys;
    // This has to be asked before key_on(), which makes the operator keyed. A repeated key-on
    // leaves the running feedback alone.
    if (bit_is_set(keys, 0) && !channel.operators[0].is_keyed()) channel.feedback = 0;
    for (unsigned i = 0; i < operator_count; ++i)
        bit_is_set(keys, i) ? channel.operators[i].key_on() : channel.operators[i].key_off();
    keyview_fm_keyon(number, value);
}

void fmg_stream(std::span<mix_frame> frames) {
    mix_chips<false>(frames);
}

// It moves the same generator on as fmg_stream does, so the two must not both be mixed.
void fmg_stream_vr(std::span<mix_frame> frames) {
    mix_chips<true>(frames);
}
