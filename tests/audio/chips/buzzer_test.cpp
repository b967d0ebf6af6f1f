/*
 * Plays the beep as a guest does, through timer ports 0x77 and 0x73 and the gate at port 0x37,
 * with no board fitted that could be heard as well. One test checks when a steady tone sounds, the
 * other how pulses too short to hear singly average out.
 */
#include <numeric>

#include "tests/audio/sound_test.h"

namespace {

struct speaker : sound_test {
    speaker() { fit(soundboard_type::none); }

    static void set_gate(bool open) { ioport_out8(0x37, open ? 0x06 : 0x07); }
};

TEST_F(speaker, the_gate_and_the_counter_mode_stop_the_tone) {
    ioport_out8(0x77, 0x76);
    out_bytes(0x73, {0x00, 0x10});
    EXPECT_TRUE(listen().is_silent());
    set_gate(true);
    save_and_load();
    EXPECT_NEAR(listen().left.pitch(), 2457600.0 / 0x1000, 2);
    set_gate(false);
    EXPECT_TRUE(listen().is_silent());

    set_gate(true);
    ioport_out8(0x77, 0x78);
    out_bytes(0x73, {0x00, 0x10});
    EXPECT_TRUE(listen().is_silent());
}

// One-shot pulses far above the mixing rate, with more edges than the log holds, are heard as their mean.
TEST_F(speaker, pulse_widths_become_levels) {
    constexpr int period = 64;
    set_gate(true);
    ioport_out8(0x77, 0x50);
    for (const uint8_t width : {16, 48}) {
        const recording heard = record_while([=] {
            for (int pulse = 0; pulse < 2000; ++pulse) {
                ioport_out8(0x73, width);
                // A pulse starts every 64 counts of four guest clocks; the wait is one count
                // shorter to leave room for the port write. Width 16 gives a mean of 3072 * 16 /
                // 64 = 768, and width 48 gives 2304.
                pass_clocks(4 * (period - 1));
            }
        });
        const std::vector<int16_t>& samples = heard.left.samples;
        const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
        EXPECT_NEAR(mean, 3072.0 * width / period, 40);
    }
}

}  // namespace
