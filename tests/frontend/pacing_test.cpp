// The pacer on a host whose frames take a chosen time, at 50 frames a second; and the title bar's figures.
#include "frontend/logic/pacing.h"

#include <gtest/gtest.h>

#include "frontend/logic/frontend_config.h"
#include "frontend/logic/speed_meter.h"
#include "machine/core/frametime.h"
#include "tests/harness/memory_host.h"

namespace {

struct simulated_host {
    unsigned frame_ms;
    unsigned drawing_ms;
    unsigned frames = 0;
    unsigned drawn = 0;
    unsigned slept_ms = 0;
} simulated;

// Time passes just in the frame and in the sleep of one millisecond, so the results do not depend
// on the real machine's speed.
constexpr pacing_actions actions{
    [](bool draw) {
        host.tick_ms += simulated.frame_ms + (draw ? simulated.drawing_ms : 0);
        ++simulated.frames;
        simulated.drawn += draw;
    },
    [](unsigned) {},
    [] { ++host.tick_ms, ++simulated.slept_ms; },
    [] {},
};

void run_for(frame_pacer& pacer, unsigned ms) {
    // Ends because each pass is expected to run a frame or sleep; one that did neither would leave
    // the clock standing and loop forever.
    for (const uint32_t end = host.tick_ms + ms; host.tick_ms < end;) pacer.pass();
}

class pacing : public testing::Test {
    void SetUp() override {
        host = {};
        // 1/50 of a second makes a frame 20 ms, so ten seconds hold 500.
        frametime_set_rate(1, 50);
        frametime_reset();
    }
    void TearDown() override { frontend_config = {}; }
};

}  // namespace

TEST_F(pacing, frames_in_ten_seconds) {
    // For the fast host 500 * (2 + 1) = 1500 ms are work and 8500 sleep. Drawing every third frame
    // leaves 500 * 2 + 167 = 1167 ms of work. The slow host needs 40 ms for each frame and manages
    // 250. Without waiting, frames of 1 ms give 10000.
    const struct {
        const char* what;
        bool no_wait;
        uint8_t skip;
        unsigned frame_ms, drawing_ms;
        int frames, drawn, slept_ms;
    } cases[] = {
        {"a fast host sleeps", false, 0, 2, 1, 500, 500, 8500},
        {"every third frame is drawn", false, 3, 2, 1, 500, 167, 8830},
        {"a slow host without skipping runs slow", false, 1, 20, 20, 250, 250, 0},
        {"a hopeless host draws one frame in twelve", false, 0, 25, 0, 400, 39, 0},
        {"no wait draws once a period", true, 0, 1, 0, 10000, 500, 0},
        {"no wait draws every second frame", true, 2, 1, 0, 10000, 5000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frontend_config.s_NOWAIT = c.no_wait;
        frontend_config.SkpFrame = c.skip;
        simulated = {c.frame_ms, c.drawing_ms};
        frame_pacer pacer(actions);
        frametime_reset();
        run_for(pacer, 10000);
        EXPECT_NEAR(simulated.frames, c.frames, 3);
        EXPECT_NEAR(simulated.drawn, c.drawn, 3);
        EXPECT_NEAR(simulated.slept_ms, c.slept_ms, 30);
    }
}

TEST_F(pacing, slow_drawing_is_skipped_to_keep_time_and_a_long_stall_is_not_made_up_for) {
    simulated = {10, 35};
    frame_pacer pacer(actions);
    run_for(pacer, 10000);
    EXPECT_NEAR(simulated.frames, 500, 10);
    // 500 frames take 5000 ms without drawing; the other 5000 ms hold 5000 / 35 = 142 drawings at
    // most.
    EXPECT_LT(simulated.drawn, 150);

    simulated = {1, 0};
    // The stall is worth 45 frames. Catching up would give about 95 in the next second, well
    // outside the tolerance.
    host.tick_ms += 900;
    run_for(pacer, 1000);
    EXPECT_NEAR(simulated.frames, 50, 12);
}

TEST(speed_meter, measures_every_two_seconds_across_the_wrap_of_its_counters) {
    // The milliseconds are 100h and the clocks 10h short of wrapping, so the differences hold only
    // in unsigned arithmetic.
    speed_meter meter{{0xFFFFFF00, 0xFFFFFFF0, 10}, 0, 0};
    // 1999 ms have passed, one too few. The start must stay as it was, or the next measurement
    // would cover just 501 ms.
    EXPECT_FALSE(speed_meter_measure(meter, {1999 - 0x100, 0, 0}));
    EXPECT_EQ(speed_meter_text(meter, show_frame_rate), " - 0FPS");

    // 2500 ms: 151 - 10 = 141 frames give 56.4 a second, and 24576000 clocks give 9.830 MHz.
    EXPECT_TRUE(speed_meter_measure(meter, {2500 - 0x100, 24576000 - 0x10, 151}));
    EXPECT_EQ(speed_meter_text(meter, show_frame_rate | show_clock), " - 56.4FPS  9.830MHz");
    EXPECT_EQ(speed_meter_text(meter, show_clock), " -  9.830MHz");
    EXPECT_EQ(speed_meter_text(meter, 0), "");
}
