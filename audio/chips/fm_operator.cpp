/*
 * Builds the tables that every operator shares, and turns register values and key events into the
 * steps that advance() adds for each chip sample. The envelope moves through its stages by way of
 * enter(), which copies a start, an end and a speed; advance() calls next_stage() when the end is
 * reached. Operators keep copies of table values, so fm_build_tables has to run before they are
 * written to, and a later rebuild does not reach steps already held.
 */
#include "audio/chips/fm_operator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/chips/opn_registers.h"
#include "support/bits.h"

fm_table_set fm_tables;

namespace {

// One short of the whole attack: the first sample lands on entry 1023 of the curve, where the
// attenuation is 0, and the second goes over to the decay.
constexpr int32_t instant_attack = 0x3FFFFFF;
constexpr unsigned fastest_rate = 63;

// The SSG-type envelopes that stay loud.
constexpr uint8_t shape_falls_and_holds = 0x0B;
constexpr uint8_t shape_rises_and_holds = 0x0D;

constexpr uint8_t detune_by_key_code[4][32] = {
    {},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
     8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

void build_waves() {
    for (int i = 0; i < 1024; ++i) {
        // Level 64 steps lower is 6 dB quieter, about half the amplitude.
        fm_tables.amplitude[i] = 16384 / std::pow(10, (1024 - i) * 0.09375 / 20);
        fm_tables.sine[i] = std::sin(i * 2 * std::numbers::pi / 1024) * 32767;
        // The eighth power makes the attack fall fast at first: entry 0 is 1016, and entry 512 is
        // already down to 3.
        fm_tables.curve[i] = std::pow((1023 - i) / 1024.0, 8) * 1024;
        fm_tables.curve[1024 + i] = i;
    }
    // The highest total level is 127 * 8 = 1016, so an attenuation of 1024 silences every
    // operator.
    fm_tables.curve.back() = 1024;
}

void build_detunes(double time_scale) {
    for (size_t depth = 0; depth < 4; ++depth) {
        for (size_t key_code = 0; key_code < 32; ++key_code) {
            // Halved because set_pitch multiplies by twice the multiple. The second four depths
            // are the same steps downwards.
            const int32_t step = detune_by_key_code[depth][key_code] * time_scale / 2;
            fm_tables.detune[depth][key_code] = step;
            fm_tables.detune[depth + 4][key_code] = -step;
        }
    }
}

// Every four rates double the speed, with quarter steps between.
void build_envelope_steps(double time_scale) {
    // Entries 0-3 stay 0, so those rates stand still; the shift by `rate / 4 - 1` would also be
    // negative there. The table runs to 93, which is 2 * 31 + 31, and entries above 63 repeat the
    // fastest rate.
    for (unsigned index = 4; index < fm_tables.attack_step.size(); ++index) {
        const unsigned rate = std::min(index, fastest_rate);
        const unsigned quarters = rate < 8 ? rate & 2 : rate < 60 ? rate & 3 : 0;
        // Rate 20 gives a factor of 16, rate 22 gives 24 and rate 24 gives 32.
        const double speed = time_scale * bit(26) * (1 + quarters * 0.25) * bit(rate / 4 - 1);
        fm_tables.attack_step[index] = rate >= fastest_rate - 1 ? instant_attack : speed / 399128;
        fm_tables.decay_step[index] = speed / 5514396;
    }
}

}  // namespace

// At the lower mixing rates the chips are evaluated half or a quarter as often, in longer steps.
void fm_build_tables(unsigned rate) {
    constexpr double chip_clock_hz = 3993552;
    constexpr unsigned chip_rate = 55466;
    const unsigned halvings = rate == 44100 ? 0 : rate == 22050 ? 1 : 2;
    // 3993552 / 55466 is 72, so the scale is 1.125 at 44100, and it doubles with each halving.
    const double time_scale = chip_clock_hz / (chip_rate >> halvings) / 64;
    fm_tables.pitch_shift = 4 + halvings;
    build_waves();
    build_detunes(time_scale);
    build_envelope_steps(time_scale);
}

// The high latch takes effect only here, so the guest has to write it first. Number 1024 in block
// 4 gives key code 18 and, with a shift of 4, step 4096. At multiple 1 that is one cycle in 128
// chip samples.
void fm_pitch::write_low(uint8_t value) {
    constexpr uint8_t quarter_of_octave[16] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3};
    const unsigned number = make_word(value, bit_field(high_latch, 0, 3));
    const unsigned block = bit_field(high_latch, 3, 3);
    key_code = block << 2 | quarter_of_octave[number >> 7];
    step = number << (block + fm_tables.pitch_shift) >> 6;
}

void fm_operator::write(uint8_t reg, uint8_t value) {
    const uint8_t low = bit_field(value, 0, 4);
    const uint8_t high = bit_field(value, 4, 4);
    const uint8_t rate = bit_field(value, 0, 5);
    switch (reg) {
    case opn_reg::detune_multiple:
        // Kept doubled so that multiple 0, which stands for a half, is the whole number 1. This,
        // the detune and the key scale shift work only once set_pitch is called after the write.
        double_multiple_ = std::max(2 * low, 1);
        detune_ = high & 7;
        break;
    case opn_reg::total_level: total_level_ = bit_field(~value, 0, 7) * 8; break;
    case opn_reg::key_scale_attack:
        key_scale_shift_ = 3 - bit_field(value, 6, 2);
        set_rate(attack, rate);
        break;
    case opn_reg::decay: set_rate(decay, rate); break;
    case opn_reg::sustain: set_rate(sustain, rate); break;
    case opn_reg::sustain_level_release:
        // One unit is 32 entries of the curve, or 3 dB. The value 15 jumps to 31 units, 93 dB.
        sustain_level_ = decay_start + ((high == 15 ? 31 : high) << 21);
        set_rate(release, 2 * low + 1);
        // Drivers cut a note short this way.
        if (stage_ == release && value == 0xFF) fall_silent();
        break;
    case opn_reg::ssg_envelope:
        holds_ = low == shape_falls_and_holds || low == shape_rises_and_holds;
        // The rate is the same, but `holds_` decides whether its step is 0, so the step has to be
        // worked out again.
        set_rate(sustain, rates_[sustain]);
        break;
    }
}

// A stage that is under way keeps its speed.
void fm_operator::set_pitch(const fm_pitch& pitch) {
    phase_step_ = (fm_tables.detune[detune_][pitch.key_code] + pitch.step) * double_multiple_;
    const uint8_t key_scaling = pitch.key_code >> key_scale_shift_;
    if (key_scaling == key_scaling_) return;
    key_scaling_ = key_scaling;
    for (const envelope_stage stage : {attack, decay, sustain, release}) steps_[stage] = step_of(stage);
}

void fm_operator::key_on() {
    if (is_keyed()) return;
    phase_ = 0;
    enter(attack, 0, decay_start);
}

void fm_operator::key_off() {
    if (!is_keyed()) return;
    const bool in_attack = counter_ < decay_start;
    // A key released during the attack moves to the point of the straight part with the same
    // attenuation, so the loudness does not jump: entry 512, with attenuation 3, becomes entry
    // 1027.
    enter(release, in_attack ? decay_start + (fm_tables.curve[counter_ >> 16] << 16) : counter_, silence);
}

bool fm_operator::next_stage() {
    switch (stage_) {
    case attack: enter(decay, decay_start, sustain_level_); return true;
    case decay: enter(sustain, sustain_level_, silence); return true;
    default: fall_silent(); return false;
    }
}

void fm_operator::enter(envelope_stage stage, int32_t from, int32_t to) {
    stage_ = stage;
    counter_ = from;
    end_ = to;
    step_ = steps_[stage];
}

// An operator that has died away under a held key stays keyed.
void fm_operator::fall_silent() {
    // The end lies one past silence and the step is 0, so advance() does not report the same
    // ending again.
    enter(is_keyed() ? sustain : off, silence, silence + 1);
    step_ = 0;
}

int32_t fm_operator::step_of(envelope_stage stage) const {
    const auto& steps = stage == attack ? fm_tables.attack_step : fm_tables.decay_step;
    const bool stands_still = rates_[stage] == 0 || (stage == sustain && holds_);
    return stands_still ? 0 : steps[2 * rates_[stage] + key_scaling_];
}

void fm_operator::set_rate(envelope_stage stage, uint8_t rate) {
    rates_[stage] = rate;
    steps_[stage] = step_of(stage);
    // Unlike a change of pitch, a new rate acts on the stage under way.
    if (stage_ == stage) step_ = steps_[stage];
}
