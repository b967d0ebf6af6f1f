/*
 * Arms events with small callbacks that log a letter and the clock in `fired`, then lets clocks
 * pass and compares the log. The fixture empties the queue and the log, so that nothing armed at
 * power-on mixes in. The expected times are absolute and need a clock that starts at 0.
 */
#include "machine/core/event.h"

#include "cpu/cpu.h"
#include "machine/core/frametime.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

std::vector<std::pair<char, uint32_t>> fired;

// The letter is a template argument because the callback itself takes none.
template <char Name>
void note() {
    fired.emplace_back(Name, cpu_clock_now());
}

void periodic() {
    note<'p'>();
    // Counts from the time the event was due, not from when it ran.
    event_schedule(event_id::sasi, 100, periodic, event_from::previous_due);
}

struct scheduler : machine_test {
    scheduler() {
        power_on();
        cpu_state.tail = {};
        event_clear_all();
        fired.clear();
    }
};

TEST_F(scheduler, fires_in_due_order_and_ties_in_arming_order) {
    event_schedule(event_id::scsi, 10, note<'x'>, event_from::now);
    event_schedule(event_id::codec, 300, note<'a'>, event_from::now);
    event_schedule(event_id::sasi, 200, note<'b'>, event_from::now);
    // Replaces 'x', as an id holds one event. It ties with 'a' at 300 and was armed later, so it
    // fires second.
    event_schedule(event_id::scsi, 300, note<'c'>, event_from::now);
    event_schedule(event_id::mouse, 250, note<'y'>, event_from::now);
    pass_clocks(50);
    EXPECT_EQ(event_clocks_until(event_id::mouse), 200);
    event_cancel(event_id::mouse);
    EXPECT_EQ(event_clocks_until(event_id::mouse), -1);
    pass_clocks(250);
    EXPECT_THAT(fired, ElementsAre(Pair('b', 200), Pair('a', 300), Pair('c', 300)));
    EXPECT_EQ(cpu_slice_clocks, 0x400000);
}

TEST_F(scheduler, an_overrun_does_not_make_a_periodic_event_drift) {
    event_schedule(event_id::sasi, 100, periodic, event_from::now);
    // The event due at 100 runs at 130. The next is still due at 200, not 230, and ending a slice
    // at 150 must not move it.
    cpu_clocks_left -= 130;
    event_advance();
    pass_clocks(20);
    event_end_slice();
    pass_clocks(150);
    EXPECT_THAT(fired, ElementsAre(Pair('p', 130), Pair('p', 200), Pair('p', 300)));
}

TEST_F(scheduler, an_event_armed_again_while_it_waits_its_turn_fires_only_at_the_new_time) {
    const auto rearm = [] { event_schedule(event_id::scsi, 50, note<'b'>, event_from::now); };
    // Both are due at 100. This one was armed first, so it moves the other to 150 before that one
    // gets its turn.
    event_schedule(event_id::sasi, 100, rearm, event_from::now);
    event_schedule(event_id::scsi, 100, note<'a'>, event_from::now);
    pass_clocks(200);
    EXPECT_THAT(fired, ElementsAre(Pair('b', 150)));
}

TEST_F(scheduler, frames_are_counted_by_the_host_tick_with_pauses_cut_to_a_second) {
    // Starts 256 ms below 2^32, so the first step crosses the 32-bit limit. The later pause of
    // 60000 ms adds only 60 frames.
    host.tick_ms = 0xFFFFFF00;
    frametime_set_rate(1, 60);
    frametime_reset();
    host.tick_ms += 1000;
    EXPECT_EQ(frametime_count(), 59u);
    host.tick_ms += 60000;
    EXPECT_EQ(frametime_count(), 119u);
}

}  // namespace
