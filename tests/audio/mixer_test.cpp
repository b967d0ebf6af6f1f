/*
 * Checks how the mixer paces its frames against the machine's clock and hands them to the host.
 * The fixture's stream writes a running number into the left side, so a lost, repeated or
 * misplaced frame shows up as a wrong value. The host's side is played by record_sound or by
 * mix_lock and mix_unlock, and the converters and sample tracks are tested without a machine.
 */
#include "audio/mixer.h"

#include "audio/samples.h"
#include "tests/audio/sound_test.h"

namespace {

using testing::ElementsAre;

// A stream that numbers its frames.
struct mixer : sound_test {
    mixer() {
        fit(soundboard_type::none);
        mix_add_stream<count_frames>(frames_mixed);
    }

    static void count_frames(int32_t& count, std::span<mix_frame> frames) {
        for (mix_frame& frame : frames) frame.add(count++, 0);
    }

    int32_t frames_mixed = 0;
};

TEST_F(mixer, every_frame_reaches_the_host_once_and_in_time) {
    for (const uint32_t multiple : {1, 4, 32}) {
        machine_config.clk_mult = multiple;
        fit(soundboard_type::none, 44100);
        // The reset in fit drops the constructor's stream. If both were running, the shared
        // counter would advance twice for each frame.
        mix_add_stream<count_frames>(frames_mixed = 0);
        const std::vector<int16_t> heard = record_sound(0.5).left.samples;
        EXPECT_NEAR(frames_mixed, 22050, 2);
        for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], i);
    }
}

TEST_F(mixer, an_early_host_gets_a_half_mixed_ahead_and_a_late_one_loses_the_excess) {
    const std::span<const mix_frame> half = mix_lock();
    const int32_t half_size = half.size();
    EXPECT_EQ(half.back().left, half_size - 1);
    EXPECT_TRUE(mix_lock().empty());

    pass_clocks(pccore_config.cpu_clock_hz);
    mix_catch_up();
    // A second is 22050 frames, but while the host holds its half only 441 of them, or 20 ms, are
    // mixed.
    EXPECT_EQ(frames_mixed, half_size + 441);
    mix_unlock(half);
    mix_catch_up();
    EXPECT_EQ(mix_frames_ready(), 441u);
    // The span still points into the mixer's buffer, where the frames mixed during the lock now
    // come first.
    EXPECT_EQ(half.front().left, half_size);
}

TEST_F(mixer, a_state_load_mixes_nothing_for_the_jump_of_the_clock) {
    fit(soundboard_type::pc9801_86);
    pass_seconds(1);
    opn.play_psg();
    save_and_load();
    EXPECT_NEAR(record_sound(0.1).left.duration(), 0.1, 0.003);
}

TEST_F(mixer, every_board_runs_silent_at_a_rate_that_is_not_supported) {
    for (const uint8_t board : {0x01, 0x02, 0x04, 0x06, 0x08, 0x14, 0x20, 0x40, 0x80}) {
        fit(soundboard_type{board}, 48000);
        opn.play_psg();
        opn.play_fm(0);
        save_and_load();
        EXPECT_TRUE(listen().is_silent());
        EXPECT_TRUE(mix_lock().empty());
    }
}

TEST(mix_converters, saturate_and_exchange_the_sides) {
    const mix_frame frames[] = {{40000, -40000}, {1, 2}};
    std::array<int16_t, 4> samples;
    mix_saturate_s16(samples, frames);
    EXPECT_THAT(samples, ElementsAre(32767, -32768, 1, 2));
    mix_saturate_s16_swapped(samples, frames);
    EXPECT_THAT(samples, ElementsAre(-32768, 32767, 2, 1));
}

TEST(sample_tracks, loop_or_stop_within_one_call) {
    const int16_t sample[] = {100, -200};
    sample_track_set tracks{
        {{sample, sample, true, false, true, 2048}, {sample, sample, false, true, false, 4096}}};
    std::array<mix_frame, 5> frames{};
    samples_mix(tracks, frames);
    using testing::FieldsAre;
    // The first track loops on the left at 2048 / 4096, half its level: 50, -100, 50 and so on.
    // The second plays at full level on the right and ends after its two samples.
    EXPECT_THAT(frames, ElementsAre(FieldsAre(50, 100), FieldsAre(-100, -200), FieldsAre(50, 0),
                                    FieldsAre(-100, 0), FieldsAre(50, 0)));
}

}  // namespace
