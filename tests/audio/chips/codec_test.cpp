/*
 * Feeds the codec by programmed I/O and by DMA, and checks the samples heard, the interrupt at the
 * end of a block and the ports at which the codec answers. Registers are reached in two steps,
 * index then data. The format and the interrupt enable are set before register 9 starts playback.
 */
#include "machine/core/dmac.h"
#include "tests/audio/sound_test.h"

namespace {

struct cs4231 : sound_test {
    cs4231() { fit(soundboard_type::pc9801_118); }

    static void write_register(uint8_t index, uint8_t value) {
        ioport_out8(0xF44, index);
        ioport_out8(0xF45, value);
    }
};

TEST_F(cs4231, programmed_io_plays_each_format) {
    const struct {
        uint8_t format;
        byte_vector frame;
        int left, right;
    } cases[] = {
        {0x00, {0xC0}, 0x4000, 0x4000},       {0x10, {0x90, 0x60}, 0x1000, -0x2000},
        {0xC0, {0x12, 0x34}, 0x1234, 0x1234}, {0xD0, {0x12, 0x34, 0xFF, 0xFE}, 0x1234, -2},
        {0x40, {0x12, 0x34}, 0, 0},
    };
    for (const auto& each : cases) {
        power_on();
        write_register(8, each.format | 0x07);  // 22050 Hz
        write_register(9, 0x40);
        // The FIFO takes 512 of these 600 bytes and drops the rest, so a format with four bytes a
        // frame plays 512 / 4 = 128 frames.
        for (size_t i = 0; i < 600; ++i) ioport_out8(0xF47, each.frame[i % each.frame.size()]);
        write_register(9, 0x41);
        const recording heard = record_sound(0.05);
        EXPECT_EQ(heard.left.samples[10], each.left);
        EXPECT_EQ(heard.right.samples[10], each.right);
        EXPECT_NEAR(heard.left.duration() * 22050, each.left ? 512 / each.frame.size() : 0, 1);
    }
}

// The widest stream at the lowest mixing rate takes over half the ring at every fetch.
TEST_F(cs4231, a_chosen_dma_channel_and_interrupt_survive_a_state_load) {
    fit(soundboard_type::pc9801_118, 11025);
    std::ranges::fill(memory_range(0x20000, 0x10000), 0x11);
    ioport_out8(0xF40, 0x1B);  // IRQ 10, channel 3
    save_and_load();

    dmac.channel[3].address = 0x20000;
    // 48000 bytes are 12000 frames of 16-bit stereo, a quarter of a second at 48 kHz. The request
    // is due after listen() and within the 0.05 s that follow.
    dmac.channel[3].count = 48000;
    ioport_out8(0x15, 0x03);
    write_register(8, 0xDC);
    write_register(10, 0x02);
    write_register(9, 0x05);
    EXPECT_THAT(listen().left.samples, testing::Each(0x1111));
    EXPECT_FALSE(take_request(10));
    pass_seconds(0.05);
    EXPECT_TRUE(take_request(10));
}

TEST_F(cs4231, it_interrupts_in_time_on_a_host_without_sound) {
    sound_host.has_device = false;
    fit(soundboard_type::pc9801_118, 44100);
    // After a reset the codec plays 8000 one-byte frames a second, so 800 bytes last 0.1 s,
    // between the two checks at 0.095 and 0.105 s.
    dmac.channel[1].count = 800 + 512;  // a tenth of a second, and what stays in the FIFO
    ioport_out8(0x15, 0x01);
    write_register(10, 0x02);
    write_register(9, 0x05);
    pass_seconds(0.095);
    EXPECT_FALSE(take_request(12));
    pass_seconds(0.01);
    EXPECT_TRUE(take_request(12));
}

TEST_F(cs4231, only_the_codec_and_the_extra_index_can_be_moved) {
    // Slots 0 and 5 take a new address, though slot 5 keeps 0x0F as its high byte. Slots 1 and 2
    // still read 0xA460 and 0x0F48 below.
    for (const uint8_t select : {0x20, 0x21, 0x25, 0x02}) {
        ioport_out8(0xC24, select);
        ioport_out8(0xC2B, select == 0x25 ? 0xE8 : 0xE0);
        ioport_out8(0xC2D, 0x0D);
    }
    for (uint8_t slot = 0; const int base : {0x0DE0, 0xA460, 0x0F48, 0xFFFF, 0x0188, 0x0FE8}) {
        ioport_out8(0xC24, slot++);
        EXPECT_EQ(make_word(ioport_in8(0xC2B), ioport_in8(0xC2D)), base);
    }
    // The codec has left its old ports, where nothing answers now, and is found at 0xDE0.
    EXPECT_EQ(ioport_in8(0xF43), 0xFF);
    EXPECT_EQ(ioport_in8(0xDE3), 0x04);
    ioport_out8(0xFE8, 1);
    EXPECT_EQ(ioport_in8(0xFE9), 0x00);
}

}  // namespace
