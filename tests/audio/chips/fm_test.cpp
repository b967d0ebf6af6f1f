/*
 * Measures the FM voices by ear: pitch, peak, level and length of what is recorded, never the
 * chip's inner state. Most tests set up a channel, change the few registers in question, key its
 * operators and compare the recording with figures worked out from the chip's rates. An undamped
 * voice peaks at 9392, which several tests take as full level. Envelopes run from the key-on, so
 * the recording has to start right after it.
 */
#include <cmath>

#include "tests/audio/sound_test.h"

namespace {

struct fm : sound_test {
    fm() { fit(soundboard_type::pc9801_86); }

    // A fresh start of channel 0 with some of its operators.
    std::vector<int16_t> wave_of(uint8_t feedback_algorithm, unsigned operators) {
        // Powering on gives each wave the same starting phase, so two waves can be compared sample
        // by sample.
        power_on();
        opn.set_up_fm(0);
        opn.write(0xB0, feedback_algorithm);
        opn.key_fm(0, operators);
        return record_sound(0.01).left.samples;
    }

    // Positive when the sound has become quieter, measured over 20 ms at each of the two times.
    static double decibels_lost(const sound_track& track, double from, double to) {
        return 20 * std::log10(track.part(from, from + 0.02).level() / track.part(to, to + 0.02).level());
    }
};

TEST_F(fm, each_algorithm_connects_its_operators_as_the_data_sheet_draws_them) {
    // For each operator, a bit for those it modulates; 0 for a carrier.
    constexpr unsigned targets[8][4] = {{2, 4, 8, 0}, {4, 4, 8, 0},  {8, 4, 8, 0}, {2, 8, 8, 0},
                                        {2, 0, 8, 0}, {14, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}};
    for (uint8_t algorithm = 0; algorithm < 8; ++algorithm) {
        const auto& target_of = targets[algorithm];
        for (unsigned to = 0; to < 4; ++to) {
            SCOPED_TRACE(testing::Message() << "algorithm " << +algorithm << ", operator " << to + 1);
            // Keyed alone, an operator is heard just when it is a carrier.
            EXPECT_EQ(std::ranges::max(wave_of(algorithm, bit(to))) > 0, target_of[to] == 0);
            if (to == 0) continue;

            // `to` and what carries it to the output; then each operator that might modulate it.
            unsigned chain = bit(to);
            // Modulators feed operators with higher numbers, so one upward pass completes the
            // chain. In algorithm 0, operator 2 starts with 0b0010 and gathers 0b0100 and 0b1000,
            // giving 0b1110.
            for (unsigned i = to; i < 4; ++i) chain |= bits_if(bit_is_set(chain, i), target_of[i]);
            for (unsigned from = 0; from < to; ++from) {
                // Another carrier would add its own sound and change the wave without modulating
                // anything.
                if (target_of[from] == 0) continue;
                // In algorithm 4, operator 1 feeds operator 2 and so must leave the wave of
                // operator 4 as it was, while operator 3 must change it.
                EXPECT_EQ(wave_of(algorithm, chain | bit(from)) != wave_of(algorithm, chain),
                          (target_of[from] & chain) != 0);
            }
        }
    }
}

TEST_F(fm, feedback_bends_the_sine_towards_a_sawtooth) {
    const auto peak_time = [&](unsigned feedback) {
        std::vector<int16_t> wave = wave_of(feedback << 3 | 7, 1);
        // About one period. A pure sine has its crest after a quarter of it, 12.5 samples; with
        // 0.115 of a turn added it comes at 0.135 * 50 = 6.75.
        wave.resize(50);
        return std::ranges::max_element(wave) - wave.begin();
    };
    EXPECT_NEAR(peak_time(0), 12, 1);
    EXPECT_NEAR(peak_time(3), 7, 1);  // at the crest it adds 0.115 of a turn
}

TEST_F(fm, multiple_and_detune_move_the_pitch) {
    const std::pair<uint8_t, double> cases[] = {
        {0x00, 220.63}, {0x03, 1323.8}, {0x31, 441.8}, {0x71, 440.74}};
    opn.play_fm(0);
    // The note is at about 441.27 Hz. Multiple 0 halves it, 3 triples it, and the two detunes
    // shift it by some 0.53 Hz up and down.
    for (const auto& [value, hz] : cases) {
        opn.write(0x30, value);
        EXPECT_NEAR(listen().left.pitch(), hz, 0.1);
    }
}

TEST_F(fm, the_special_mode_gives_each_operator_of_channel_3_its_own_pitch) {
    opn.set_up_fm(2);
    // High bytes go first, as they take effect with the low byte. Octaves 3, 5 and 6 against the
    // channel's own 4 give the factors 0.5, 2 and 4; operator 4 keeps the channel's pitch.
    opn.write(
        {{0x27, 0x40}, {0xAD, 0x1C}, {0xA9, 0x10}, {0xAE, 0x2C}, {0xAA, 0x10}, {0xAC, 0x34}, {0xA8, 0x10}});
    save_and_load();
    for (unsigned index = 0; const double factor : {0.5, 2.0, 4.0, 1.0}) {
        opn.key_fm(2, bit(index++));
        EXPECT_NEAR(listen().left.pitch(), fm_a_hz * factor, 0.3);
    }
}

// Rate 16, scaled to 34 at this pitch, loses 96 dB in 0.459 s.
TEST_F(fm, the_envelope_decays_to_its_sustain_level_and_is_released) {
    for (const unsigned rate : mixing_rates) {
        fit(soundboard_type::pc9801_86, rate);
        opn.set_up_fm(0);
        opn.write({{0x60, 16}, {0x80, 0x87}, {0x28, 0x10}});
        const sound_track held = record_sound(0.3).left;
        EXPECT_NEAR(decibels_lost(held, 0, 0.05), 10.45, 0.3);
        // The sustain level of 8 steps of 3 dB lies 24 dB down, a peak of about 593.
        EXPECT_NEAR(held.part(0.2, 0.3).peak(), 9392 * std::pow(10, -24 / 20.0), 10);

        opn.key_fm(0, 1);  // no new attack
        opn.key_fm(0, 0);
        const sound_track released = record_sound(1).left;
        // A new attack would have brought the peak back to 9392.
        EXPECT_LT(released.peak(), 600);
        // Release code 7 counts as rate 15, here two thirds as fast as 16, or 139 dB a second. The
        // 72 dB from the sustain level to silence then take 0.52 s.
        EXPECT_NEAR(decibels_lost(released, 0, 0.1), 13.9, 0.4);
        EXPECT_LT(released.duration(), 0.55);
    }
}

TEST_F(fm, an_ssg_type_envelope_holds_whatever_the_octave) {
    opn.set_up_fm(0);
    opn.write({{0x70, 20}, {0x90, 0x0B}, {0xA4, 0x34}, {0xA0, 0x10}, {0x28, 0x10}});
    EXPECT_NEAR(decibels_lost(record_sound(0.2).left, 0.01, 0.15), 0, 0.1);
}

TEST_F(fm, a_key_off_in_the_attack_releases_from_the_level_reached) {
    opn.set_up_fm(0);
    opn.write({{0x50, 8}, {0x80, 0x00}, {0x28, 0x10}});
    const int reached = record_sound(0.15).left.peak();
    // The attack must still be under way, well above silence and short of 9392, or the test would
    // show nothing. Release code 0 is slow enough to keep the level reached for the recording that
    // follows.
    ASSERT_TRUE(within(reached, 500, 8000)) << reached;
    opn.key_fm(0, 0);
    EXPECT_NEAR(listen().left.peak(), reached, reached / 8);

    opn.write(0x80, 0xFF);
    EXPECT_TRUE(listen().is_silent());
}

TEST_F(fm, the_extension_adds_three_channels_and_stereo) {
    opn.play_fm(0);
    opn.write(0xB4, 0x80);
    // Without the extension the side bits of 0xB4 have no effect, so a voice sent to the left is
    // on the right too.
    EXPECT_GT(listen().right.peak(), 0);
    extension(true);
    EXPECT_EQ(listen().right.peak(), 0);

    opn.key_fm(0, 0);
    opn.play_fm(4);
    opn.write_fm(4, 0xB4, 0x40);
    const recording heard = listen();
    EXPECT_NEAR(heard.right.pitch(), fm_a_hz, 0.1);
    EXPECT_EQ(heard.left.peak(), 0);
    extension(false);
    EXPECT_TRUE(listen().is_silent());
}

TEST_F(fm, the_speak_board_feeds_one_side_into_the_other) {
    machine_config.optSPB_X = false;
    machine_config.optSPBVR = 1;
    machine_config.optSPBVL = 16;
    fit(soundboard_type::speak);
    opn.play_fm(0);
    opn.write(0xB4, 0x80);
    // The voice is on the left alone, so all that the right side has is the half fed across, 4696.
    // Nothing goes the other way.
    EXPECT_NEAR(listen().right.peak(), 9392 / 2, 20);
    opn.write(0xB4, 0x40);
    EXPECT_EQ(listen().left.peak(), 0);
}

TEST_F(fm, all_forty_eight_operators_in_step_clip_rather_than_wrap) {
    machine_config.volume_F = 128;
    fit(soundboard_type::spark, 11025);
    const opn_driver chips[] = {{0x188}, {0x588}};
    for (unsigned channel = 0; channel < 12; ++channel) chips[channel / 6].set_up_fm(channel % 6);
    // The operators are keyed in a loop of their own, after all the slower setting up, so that
    // they start as nearly together as possible. Sums that wrapped would spoil both the pitch and
    // a level this close to 32767.
    for (unsigned channel = 0; channel < 12; ++channel) chips[channel / 6].key_fm(channel % 6, 0b1111);
    const sound_track heard = listen().left;
    EXPECT_NEAR(heard.pitch(), fm_a_hz, 0.5);
    EXPECT_GT(heard.level(), 32000);
}

}  // namespace
