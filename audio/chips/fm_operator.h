// One FM operator: a sine oscillator whose phase can be modulated, behind an envelope.
//
// The envelope is a counter whose top bits index a curve of attenuations: 0-1023 is the attack's fall from
// silence, 1024-2047 the straight rise back to it, and 2048 silence itself.
#pragma once

#include <array>
#include <cstdint>

struct fm_table_set {
    unsigned pitch_shift;
    std::array<int32_t, 1024> amplitude;  // by level, in steps of 3/32 dB
    std::array<int16_t, 1024> sine;
    std::array<int16_t, 2049> curve;
    std::array<std::array<int32_t, 32>, 8> detune;  // by DT and key code
    std::array<int32_t, 94> attack_step;            // by twice the rate, plus the key scaling
    std::array<int32_t, 94> decay_step;
};
extern fm_table_set fm_tables;

void fm_build_tables(unsigned rate);

struct fm_pitch {
    int32_t step = 0;
    uint8_t key_code = 0;
    uint8_t high_latch = 0;  // the block and the top of the F-number

    void write_low(uint8_t value);
};

class fm_operator {
public:
    // `reg` is one of the operator registers without its channel and operator bits.
    void write(uint8_t reg, uint8_t value);
    void set_pitch(const fm_pitch& pitch);

    bool is_keyed() const { return stage_ > release; }
    bool is_at_rest() const { return stage_ == off; }
    void key_on();
    void key_off();

    // Moves on by one chip sample. False at the moment the envelope runs out.
    bool advance() {
        phase_ += phase_step_;
        counter_ += step_;
        return counter_ < end_ || next_stage();
    }

    int32_t level() const { return total_level_ - fm_tables.curve[counter_ >> 16]; }

    // For a level above 0.
    int32_t wave(int32_t level, int32_t modulation) const {
        return fm_tables.sine[(phase_ + modulation) >> 10 & 1023] * fm_tables.amplitude[level] >> 7;
    }

private:
    enum envelope_stage : uint8_t { off, release, sustain, decay, attack };

    static constexpr int32_t decay_start = 1024 << 16;
    static constexpr int32_t silence = 2048 << 16;

    bool next_stage();
    void enter(envelope_stage stage, int32_t from, int32_t to);
    void fall_silent();
    int32_t step_of(envelope_stage stage) const;
    void set_rate(envelope_stage stage, uint8_t rate);

    uint32_t phase_ = 0;
    uint32_t phase_step_ = 0;
    int32_t counter_ = silence;
    int32_t end_ = silence + 1;
    int32_t step_ = 0;
    int32_t total_level_ = 0;
    int32_t sustain_level_ = decay_start;
    std::array<int32_t, 5> steps_{};  // by stage
    std::array<uint8_t, 5> rates_{};  // by stage, 0-31
    envelope_stage stage_ = off;
    uint8_t detune_ = 0;
    uint8_t double_multiple_ = 0;
    uint8_t key_scale_shift_ = 0;
    uint8_t key_scaling_ = 0;
    bool holds_ = false;  // the only SSG-type envelopes that are imitated
};
