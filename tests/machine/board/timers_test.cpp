/*
 * Programs the interval timer, the time stamp counter and the calendar and checks them after an
 * exact number of clocks or frames. A timer test writes a control byte, then the count low byte
 * first, and then lets clocks pass. Interrupt requests are read straight from the master
 * controller, so no guest code has to run.
 */
#include "machine/board/calendar.h"
#include "machine/core/pic.h"
#include "tests/harness/machine_test.h"

namespace {

using timers = machine_test;

// Clears the request as it reports it, so that the next call sees only a new one.
bool take_timer_request() {
    const bool requested = bit_is_set(pic.master.irr, irq_timer);
    pic_clear_irq(irq_timer);
    return requested;
}

// The low byte is read in a statement of its own, because the port hands out low and high in turn.
uint16_t read_count(uint16_t port) {
    const uint8_t low = ioport_in8(port);
    return make_word(low, ioport_in8(port));
}

// One count lasts 4 clocks: 24576 counts give 98304. The count of 8 must act as 65536 counts, not
// 32 clocks. Control 0x30 fires in round 0 only.
TEST_F(timers, counter_0_requests_its_interrupt_every_period) {
    const struct {
        uint8_t control;
        uint16_t count;
        int32_t period;
        bool repeats;
    } cases[] = {{0x36, 24576, 98304, true},
                 {0x34, 8, 4 * 65536, true},
                 {0x3E, 1000, 4000, true},
                 {0x30, 1000, 4000, false}};
    for (const auto& each : cases) {
        power_on();
        ioport_out8(0x77, each.control);
        out_bytes(0x71, {low_byte(each.count), high_byte(each.count)});
        for (int round = 0; round < 100; ++round) {
            pass_clocks(each.period - 1);
            ASSERT_FALSE(take_timer_request());
            pass_clocks(1);
            ASSERT_EQ(take_timer_request(), round == 0 || each.repeats);
        }
    }
}

TEST_F(timers, a_masked_request_lasts_a_quarter_of_the_period) {
    power_on();
    ioport_out8(0x77, 0x36);
    out_bytes(0x71, {0x00, 0x10});
    // The period is 16384 clocks, and the request stays up for 4096 more: still there at clock
    // 20479, gone at 20480.
    pass_clocks(4 * 0x1000 + 0x1000 - 1);
    EXPECT_EQ(pic.master.irr, 1);
    pass_clocks(1);
    EXPECT_EQ(pic.master.irr, 0);
}

TEST_F(timers, a_latched_count_holds_for_both_bytes) {
    power_on();
    ioport_out8(0x3FDF, 0x34);
    out_bytes(0x3FD9, {0x00, 0x20});
    // 1020 clocks are 255 counts, and the latch command takes one more: 0x2000 - 0x100 = 0x1F00.
    pass_clocks(4 * 0xFF);
    ioport_out8(0x77, 0x00);  // takes one count
    pass_clocks(4000);
    EXPECT_EQ(read_count(0x71), 0x1F00);
    EXPECT_LT(read_count(0x71), 0x1F00 - 1000);

    ioport_out8(0x77, 0xE2);  // read back the status
    EXPECT_EQ(ioport_in8(0x71) == 0x34, is_pc9821);

    ioport_out8(0x77, 0x76);
    out_bytes(0x73, {0xCD, 0x04});
    EXPECT_EQ(read_count(0x73), 0x04CC);
}

TEST_F(timers, the_time_stamp_runs_at_307_khz_with_either_base_clock) {
    for (const uint32_t base : {base_clock_8mhz_family, base_clock_10mhz_family}) {
        machine_config.clk_base = base;
        power_on();
        pass_clocks(pccore_config.cpu_clock_hz);
        // The word holds bits 8 to 23 of the stamp, 1200 after one second; the byte at 0x5F holds
        // bits 16 to 23, which are 4.
        EXPECT_EQ(ioport_in16(0x5E), 307200 >> 8);
        EXPECT_EQ(ioport_in8(0x5F), 307200 >> 16);
    }
}

TEST_F(timers, the_calendar_advances_with_frames) {
    // The second byte packs month and weekday: 0xC5 is December, weekday 5. 564 frames make ten
    // seconds.
    const std::pair<calendar_bcd, calendar_bcd> ten_seconds[] = {
        {{0x99, 0xC5, 0x31, 0x23, 0x59, 0x50}, {0x00, 0x16, 0x01, 0x00, 0x00, 0x00}},
        {{0x04, 0x26, 0x28, 0x23, 0x59, 0x55}, {0x04, 0x20, 0x29, 0x00, 0x00, 0x05}},
        {{0x03, 0x25, 0x28, 0x23, 0x59, 0x55}, {0x03, 0x36, 0x01, 0x00, 0x00, 0x05}},
    };
    power_on();
    for (const auto& [before, after] : ten_seconds) {
        calendar_set_bcd(before);
        for (int frame = 0; frame < 564; ++frame) calendar_advance_frame();
        EXPECT_EQ(calendar_read_bcd(), after);
    }
    machine_config.calendar = true;
    EXPECT_EQ(calendar_read_bcd(), ten_seconds[0].first);
}

TEST_F(timers, the_calendar_chip_shifts_the_time_out_seconds_first) {
    power_on();
    for (const uint8_t command : {3, 1}) {
        for (unsigned i = 0; i < 4; ++i) {
            // Bit 5 carries the command, lowest bit first, and raising bit 4 clocks it in.
            const uint8_t pins = 7 | bit_is_set(command, i) << 5;
            out_bytes(0x20, {pins, uint8_t(pins | 0x10)});
        }
        out_bytes(0x20, {0x07, 0x0F, 0x07});
    }
    uint64_t time = 0;
    for (unsigned i = 0; i < 48; ++i) {
        // The bit is sampled before the clock pulse, since the first one is already out.
        time |= uint64_t{ioport_in8(0x33) & 1u} << i;
        out_bytes(0x20, {0x17, 0x07});
    }
    EXPECT_EQ(time, 0x99'C5'31'23'59'50u);
}

}  // namespace
