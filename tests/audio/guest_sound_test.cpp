// Guest programs on the running processor, and what is heard of them.
#include "cpu/cpu.h"
#include "tests/audio/sound_test.h"

namespace {

struct guest_sound : sound_test {
    recording play(std::string_view name, unsigned frames) {
        load_guest("sound/" + std::string(name));
        // Two frames give the guest time to set up its sound, so that the recording begins with
        // the note already playing.
        run_frames(2);
        return record_while([=] { run_frames(frames); });
    }
};

TEST_F(guest_sound, notes_have_their_pitch_and_level) {
    const struct {
        const char* guest;
        unsigned rate;
        double hz;
        int peak;
    } cases[] = {
        {"fm_note", 11025, fm_a_hz, 9392}, {"fm_note", 22050, fm_a_hz, 9392},
        {"fm_note", 44100, fm_a_hz, 9392}, {"psg_note", 22050, psg_a_hz, 3072},
        {"beep", 22050, 1998.6, 3072},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.guest << " at " << each.rate);
        // The board is fitted anew for each case, since the mixing rate is chosen there.
        fit(soundboard_type::pc9801_86, each.rate);
        const recording heard = play(each.guest, 56);
        EXPECT_NEAR(heard.left.pitch(), each.hz, 0.1);
        // The tolerance is half a percent in whole numbers: 46 for a peak of 9392 and 15 for 3072.
        EXPECT_NEAR(heard.left.peak(), each.peak, each.peak / 200);
        EXPECT_EQ(heard.left.samples, heard.right.samples);
    }
}

TEST_F(guest_sound, a_driver_is_interrupted_at_the_pace_of_timer_b) {
    power_on();
    load_guest("sound/fm_timer");
    const uint32_t start = cpu_clock_now();
    run_frames(50);
    // The guest counts its interrupts in bx. One is due every 158544 clocks, the period of timer B
    // from a count of 200, and a started period does not count.
    EXPECT_EQ(guest::bx, (cpu_clock_now() - start) / 158544);
    // The status the guest read shows the flag of timer B alone.
    EXPECT_EQ(guest::cx, 0x02);
}

TEST_F(guest_sound, the_fifo_plays_without_a_gap_from_its_interrupts) {
    for (const unsigned rate : mixing_rates) {
        fit(soundboard_type::pc9801_86, rate);
        const recording heard = play("fifo_stream", 55);
        EXPECT_NEAR(heard.left.pitch(), 441, 0.5) << rate;
        EXPECT_NEAR(heard.left.peak(), 15360, 1);
        EXPECT_EQ(heard.right.peak(), 0);
        // The number of interrupts follows the guest's time and so is the same at each mixing
        // rate.
        EXPECT_NEAR(guest::bx, 22, 1);
    }
}

TEST_F(guest_sound, the_fifo_interrupts_on_a_host_without_sound) {
    sound_host.has_device = false;
    power_on();
    EXPECT_TRUE(play("fifo_stream", 55).is_silent());
    // With no device to drain the FIFO, the guest must still get as many interrupts as with one.
    EXPECT_NEAR(guest::bx, 22, 1);
}

TEST_F(guest_sound, the_codec_plays_by_dma_and_goes_on_after_a_state_load) {
    fit(soundboard_type::pc9801_118);
    const recording heard = play("codec_dma", 55);
    EXPECT_NEAR(heard.left.pitch(), 400, 0.5);
    EXPECT_EQ(heard.right.peak(), 0x4000);
    EXPECT_NEAR(guest::bx, 10, 1);
    EXPECT_EQ(guest::cx, 1);

    // The state is saved while a change of mixing rate is still pending and is loaded into a
    // machine powered on at 44100 Hz. Whatever the state holds in terms of the old rate must be
    // fitted to the new one, or the pitch would leave 400 Hz.
    machine_config.SampleHz = 44100;
    pccore_sound_rebuild = true;
    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
    power_on();
    ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    EXPECT_NEAR(record_while([] { run_frames(30); }).left.pitch(), 400, 0.5);
}

}  // namespace
