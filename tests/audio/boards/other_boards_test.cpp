// The two boards without an FM chip.
#include "tests/audio/sound_test.h"

namespace {

using music_board = sound_test;

TEST_F(music_board, notes_go_in_through_port_c_and_are_held_across_a_state_load) {
    machine_config.SND14vol = {8, 4, 0, 15, 0, 0};
    for (const unsigned rate : mixing_rates) {
        // Fitting starts the board afresh, so the notes are sent again for each rate.
        fit(soundboard_type::pc9801_14, rate);
        EXPECT_EQ(ioport_in8(0x08E), 0x08);
        EXPECT_EQ(ioport_in8(0x18E), 0x80);
        out_bytes(0x8C, {0x80, 0x81});  // A on channel 0, then the A above on channels 1-5
        for (int channel = 1; channel <= 5; ++channel) out_bytes(0x8C, {0xC0, 0x80, 0x91});

        ioport_out8(0x188, 0b000001);
        // The note is sounding when the state is saved, so the pitch and peaks below are those of
        // the restored board.
        save_and_load();
        recording heard = listen();
        EXPECT_NEAR(heard.left.pitch(), 440, 1.5);
        // The factors 8 and 4 are the first two entries of SND14vol, the left and right volumes:
        // 1024 on the left and 512 on the right.
        EXPECT_EQ(heard.left.peak(), 4 * 32 * 8);
        EXPECT_EQ(heard.right.peak(), 4 * 32 * 4);

        ioport_out8(0x18A, 0b100000);  // an organ voice, of which only the second octave is up
        heard = listen();
        EXPECT_NEAR(heard.right.pitch(), 440, 1);
        EXPECT_EQ(heard.left.peak(), 0);
    }
}

TEST_F(music_board, its_timer_keeps_its_own_clock) {
    fit(soundboard_type::pc9801_14);
    // Selects counter 0, low byte then high byte, in mode 3, which reloads itself. That is why two
    // requests follow at equal distances of 98304 guest clocks, 10 ms each.
    ioport_out8(0x18E, 0x36);
    out_bytes(0x18C, {low_byte(2496), high_byte(2496)});  // 10 ms
    save_and_load();
    expect_request_after(98304, 12);
    expect_request_after(98304, 12);
    pass_clocks(98304 / 2 - 4);
    // Latches counter 0, so that the read gets the count of this moment. Half way through, 1248 of
    // the 2496 counts are left, and the low byte of that is 0xE0.
    ioport_out8(0x18E, 0x00);
    EXPECT_EQ(ioport_in8(0x18C), low_byte(2496 / 2));
}

struct amd_board : sound_test {
    amd_board() { fit(soundboard_type::amd98); }

    // Two PSGs have ports of their own. The third hangs on register 0x0F, an I/O port, of the
    // other two: the first carries the byte, the second the command that says whether it is a
    // register number (0x42) or a value (0x40).
    static void write(unsigned psg, uint8_t reg, uint8_t value) {
        if (psg < 2) {
            ioport_out8(0xD8 + psg, reg);
            ioport_out8(0xDA + psg, value);
            return;
        }
        for (const auto& [data, command] : {std::pair{reg, 0x42}, std::pair{value, 0x40}}) {
            // The byte has to be in place before the command's bit 0 goes up and down again to
            // hand it over. These calls go to PSGs 0 and 1, so the recursion is one level deep.
            write(0, 0x0F, data);
            write(1, 0x0F, command | 1);
            write(1, 0x0F, command);
        }
    }
};

TEST_F(amd_board, each_psg_has_a_channel_on_the_right_in_the_middle_and_on_the_left) {
    EXPECT_EQ(ioport_in8(0xF0), 0x18);
    for (unsigned voice = 0; voice < 9; ++voice) {
        const unsigned psg = voice / 3, channel = voice % 3;
        fit(soundboard_type::amd98);
        // Half of the usual period of 284 sounds an octave higher and fits into the low register
        // alone.
        write(psg, 2 * channel, 142);
        // Mixer bits are active low, so clearing one opens the tone of that channel and leaves the
        // rest shut.
        write(psg, 7, ~bit(channel));
        write(psg, 8 + channel, 15);
        // This holds for voices 0, 4 and 8, so three state loads cover each chip and each position
        // once.
        if (psg == channel) save_and_load();
        const recording heard = listen();
        EXPECT_NEAR(heard.left.pitch(), channel == 0 ? 0 : 2 * psg_a_hz, 0.5) << voice;
        EXPECT_NEAR(heard.right.pitch(), channel == 2 ? 0 : 2 * psg_a_hz, 0.5) << voice;
    }
}

// They last until they are down to 128: ln(128 / amplitude) / ln(decay) periods of 5.8 ms.
TEST_F(amd_board, the_drums_ring_and_die_away) {
    const struct {
        double hz, seconds;
    } drums[] = {{49.6, 0.534}, {169.5, 0.158}, {208.7, 0.175}, {172.6, 0.167}};
    for (unsigned number = 0; const auto& drum : drums) {
        write(2, 0x0F, bit(number++));
        const sound_track heard = record_sound(0.7).left;
        // The first 65 ms hold about three periods of the lowest drum, while it is still loud
        // enough to measure.
        EXPECT_NEAR(heard.part(0, 0.065).pitch(), drum.hz, 3);
        // The end is found to within about one period, hence a tolerance that depends on the
        // pitch. Recording 0.7 s lets the longest drum finish before the next one is struck.
        EXPECT_NEAR(heard.duration(), drum.seconds, 1.2 / drum.hz);
    }
}

TEST_F(amd_board, its_timer_interrupts_once_in_mode_0) {
    // Counter 0 in mode 0 counts down once and does not reload, so no second request may come.
    ioport_out8(0xDC, 0x30);
    out_bytes(0xDE, {low_byte(19968), high_byte(19968)});  // 10 ms
    save_and_load();
    expect_request_after(98304, 13);
    pass_seconds(0.1);
    EXPECT_FALSE(take_request(13));
}

}  // namespace
