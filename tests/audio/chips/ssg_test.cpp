/*
 * Listens to the PSG of the plain FM board: its tone, its noise and its envelope. The fixture fits
 * the board for each test and the tests write registers directly, with 3072 as the peak of a
 * channel at full level.
 */
#include "tests/audio/sound_test.h"

namespace {

struct psg : sound_test {
    psg() { fit(soundboard_type::pc9801_26); }
};

TEST_F(psg, the_pitch_does_not_depend_on_the_mixing_rate_and_two_levels_halve_it) {
    for (const unsigned rate : mixing_rates) {
        fit(soundboard_type::pc9801_26, rate);
        opn.play_psg();
        opn.write(8, 13);
        const sound_track heard = listen().left;
        EXPECT_NEAR(heard.pitch(), psg_a_hz, 0.2);
        // Each level step is about 3 dB, so 13 is half as loud as 15.
        EXPECT_NEAR(heard.peak(), 3072 / 2, 8);
    }
}

// A tone too high to hear is a steady level, which lays the envelope bare.
TEST_F(psg, the_envelope_has_the_sixteen_shapes_of_the_data_sheet) {
    constexpr std::string_view shapes[16] = {"v__", "v__", "v__", "v__", "^__", "^__", "^__", "^__",
                                             "vvv", "v__", "v^v", "v--", "^^^", "^--", "^v^", "^__"};
    // One envelope step lasts 2 ms at period 250, about 44 frames, and 16 of them make a ramp.
    // Three ramps fit into the 0.11 s recorded.
    constexpr size_t ramp = 16 * 44;  // frames
    opn.write({{7, 0xBE}, {8, 0x10}, {11, 250}, {12, 0}});
    for (uint8_t shape = 0; shape < 16; ++shape) {
        opn.write(13, shape);
        const std::vector<int16_t> heard = record_sound(0.11).left.samples;
        std::string drawn;
        for (size_t start = 0; start < 3 * ramp; start += ramp) {
            // Twenty frames from either end of a ramp is still within its first or last step,
            // where a high end is at exactly 3072.
            const bool starts_high = heard[start + 20] == 3072;
            const bool ends_high = heard[start + ramp - 20] == 3072;
            // Low to high has index 1 and is drawn as ^, high to low has index 2 and is drawn as
            // v.
            drawn += "_^v-"[2 * starts_high + ends_high];
        }
        EXPECT_EQ(drawn, shapes[shape]) << +shape;
    }
}

TEST_F(psg, noise_gets_duller_as_its_period_grows) {
    opn.write({{7, 0xB7}, {8, 15}, {6, 31}});
    const double dull = listen(1).left.pitch();
    opn.write(6, 15);
    EXPECT_NEAR(dull, 125000 / 31 / 4, 100);
    EXPECT_NEAR(listen(1).left.pitch() / dull, 2, 0.3);
}

TEST_F(psg, a_level_without_tone_or_noise_is_a_click) {
    pass_seconds(0.01);
    opn.write(9, 15);
    // The level is not held as a steady offset: full height lasts four samples.
    EXPECT_EQ(std::ranges::count(record_sound(0.1).left.samples, 3072), 4);
}

}  // namespace
