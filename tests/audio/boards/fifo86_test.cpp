/*
 * Drives a sound FIFO through its I/O ports and checks what is heard, the status bits and the
 * interrupt. The fixture powers the machine on and sets a format; a test then fills the FIFO and
 * starts playback by writing the control port. Expected times follow from the number of samples
 * and the rate.
 */
#include "tests/audio/sound_test.h"

namespace {

constexpr uint16_t status_port = 0xA466, control_port = 0xA468, format_port = 0xA46A;

struct fifo : sound_test {
    fifo() { start(0x32); }

    void start(uint8_t format) {
        power_on();
        ioport_out8(status_port, 0xA0);
        ioport_out8(format_port, format);
    }

    static void fill(const byte_vector& sample, size_t count) {
        // `count` is in whole samples, so a four-byte sample writes four times as many bytes.
        for (size_t i = 0; i < count * sample.size(); ++i) ioport_out8(0xA46C, sample[i % sample.size()]);
    }

    // The tests expect 80h when it is full, 40h when empty and 0 in between.
    static uint8_t fullness() { return ioport_in8(status_port) & 0xC0; }
};

TEST_F(fifo, each_format_plays_on_its_sides_at_each_rate) {
    // In the format, 10h turns on the right side and 20h the left; 40h selects bytes instead of
    // big-endian words. With both sides on, the left comes first.
    const struct {
        uint8_t format;
        byte_vector sample;
        int left, right;
    } cases[] = {
        {0x10, {0x10, 0x80}, 0, 0x1080},
        {0x20, {0xF0, 0x00}, -0x1000, 0},
        {0x30, {0x10, 0x00, 0x20, 0x00}, 0x1000, 0x2000},
        {0x50, {0x10}, 0, 0x1000},
        {0x60, {0xF0}, -0x1000, 0},
        {0x70, {0x10, 0x20}, 0x1000, 0x2000},
    };
    const double rates[] = {44100, 33075, 22050, 16537.5, 11025, 8268.75, 5501.25, 4134.375};
    // The rate is also the low three bits of the control port. Rates 6 and 7 use the first two
    // formats again.
    for (uint8_t rate = 0; rate < 8; ++rate) {
        const auto& each = cases[rate % std::size(cases)];
        start(each.format);
        fill(each.sample, 1000);
        ioport_out8(control_port, 0x80 | rate);
        // Long enough for the slowest rate: 1000 / 4134.375 is about 0.24 seconds.
        const recording heard = record_sound(0.3);
        EXPECT_EQ(heard.left.samples[100], each.left * 15 / 16);
        EXPECT_EQ(heard.right.samples[100], each.right * 15 / 16);
        // A one-sided format leaves the other side silent, so the longer duration counts.
        EXPECT_NEAR(std::max(heard.left.duration(), heard.right.duration()) * rates[rate], 1000, 5);
        EXPECT_EQ(fullness(), 0x40);
    }
}

TEST_F(fifo, it_is_full_at_32_kb_and_emptied_as_its_reset_bit_rises) {
    fill({0}, 0x7FFF);
    EXPECT_EQ(fullness(), 0x00);
    fill({0}, 0x10000);
    EXPECT_EQ(fullness(), 0x80);
    ioport_out8(control_port, 0x08);
    EXPECT_EQ(fullness(), 0x40);
    fill({0}, 1);
    // The reset bit is still set from the write before, so it does not rise and the byte stays.
    ioport_out8(control_port, 0x08);
    EXPECT_EQ(fullness(), 0x00);
}

// The longest wait there is: a full FIFO of single bytes at the lowest rate.
TEST_F(fifo, it_interrupts_when_it_has_drained_to_the_threshold) {
    start(0x60);
    fill({0}, 0x8000);
    ioport_out8(control_port, 0xB7);
    pass_seconds(1);
    // Saving in the middle of the wait checks that the pending interrupt survives a reload.
    save_and_load();
    // Draining 32640 bytes takes about 7.895 seconds. With the second already passed, this stops
    // 0.02 short, and the next 0.03 crosses the threshold.
    pass_seconds((0x8000 - 128) / 4134.375 - 1.02);
    EXPECT_FALSE(take_request(12));
    EXPECT_EQ(ioport_in8(control_port), 0xA7);
    pass_seconds(0.03);
    EXPECT_TRUE(take_request(12));
    EXPECT_EQ(ioport_in8(control_port), 0xB7);
    // Writing the flag, 10h, as 0 clears it.
    ioport_out8(control_port, 0xA7);
    EXPECT_EQ(ioport_in8(control_port), 0xA7);
}

TEST_F(fifo, the_flag_is_cleared_by_a_guest_that_never_wrote_it_as_1) {
    fill({0}, 0x400);
    ioport_out8(control_port, 0xA0);
    // 400h bytes are 256 four-byte samples, gone in about 6 milliseconds at 44100 Hz.
    pass_seconds(0.01);
    ASSERT_EQ(ioport_in8(control_port), 0xB0);
    fill({0}, 0x400);
    ioport_out8(control_port, 0xA0);
    EXPECT_EQ(ioport_in8(control_port), 0xA0);
}

TEST_F(fifo, looking_at_the_status_now_and_then_loses_no_sound) {
    // 32000 bytes, just under the capacity, so none are refused.
    fill({0x10, 0x00, 0x10, 0x00}, 8000);
    ioport_out8(control_port, 0x80);
    const recording heard = record_while([] {
        for (int look = 0; look < 15; ++look) {
            pass_clocks(150000);
            fullness();
        }
    });
    EXPECT_NEAR(heard.left.duration() * 44100, 8000, 4);
}

}  // namespace
