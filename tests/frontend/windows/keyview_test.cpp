// The key display, played through the boards' ports and read from its picture.
#include "frontend/windows/logic/keyview.h"

#include <cmath>

#include "frontend/windows/logic/key_notes.h"
#include "tests/frontend/windows/test_picture.h"
#include "tests/harness/machine_test.h"

namespace {

using keys = std::vector<std::pair<int, int>>;  // row and note

class key_display : public machine_test {
protected:
    // The mode outlives the machine of one test, so it is switched off for the next.
    ~key_display() override { keyview_set_mode(keyview_mode::none); }

    // The board has to be chosen before power_on, and the first step draws the display at rest.
    void open(keyview_mode mode, soundboard_type board = soundboard_type::pc9801_86) {
        machine_config.SNDboard = static_cast<uint8_t>(board);
        power_on();
        keyview_set_mode(mode);
        keyview_set_palette(test_picture::convert);
        step();
    }

    static void write(uint16_t port, uint8_t reg, uint8_t value) {
        out_bytes(port, {reg});
        out_bytes(port + 2, {value});
    }

    // The high part goes first, because the chip holds it back until the low register is written.
    // Block 4 with 1038 (0x40E) gives 0x24, then 0x0E.
    static void set_pitch(uint16_t port, unsigned channel, unsigned block, unsigned f_number) {
        write(port, 0xA4 + channel, block << 3 | f_number >> 8);
        write(port, 0xA0 + channel, f_number);
    }

    // Returns whether anything was drawn; the false asks for changes only, not for the whole
    // picture.
    bool step(unsigned frames = 1) {
        keyview_frame(frames);
        return keyview_draw(picture.buffer(), false);
    }

    // In the top line, where black and white keys lie side by side.
    uint32_t colour(int row, int note) const {
        // Pixel offsets of the twelve notes within an octave 28 pixels wide. Note 61 is the second
        // of octave 5, so it is read at x = 1 + 140 + 3 = 144.
        constexpr int columns[] = {0, 3, 5, 7, 9, 12, 15, 17, 19, 21, 23, 25};
        return picture.at(1 + note / 12 * 28 + columns[note % 12], 1 + 14 * row);
    }

    keys held_after_a_moment() {
        step(3);
        keys held;
        for (int row = 0; row < keyview_size().y / 14; ++row) {
            for (int note = 0; note < 128; ++note) {
                // Only a held key has the full red; one that is fading is darker and is not
                // counted.
                if (colour(row, note) == 0xFF0000) held.emplace_back(row, note);
            }
        }
        return held;
    }

    test_picture picture{{301, 225}};
};

}  // namespace

TEST(key_notes, are_the_nearest_of_the_tempered_scale) {
    // Note 69 is the A of 440 Hz, and each doubling of the frequency adds 12.
    const auto note_of = [](double hertz) { return 69 + 12 * std::log2(hertz / 440); };
    for (unsigned f_number = 300; f_number < 2048; ++f_number) {
        const double hertz = f_number * (3993600.0 / 72) / (1 << 16);  // in block 4, shown an octave up
        // Rounding to the nearest note costs up to 0.5; the rest allows for pitches close to the
        // border between two notes.
        EXPECT_NEAR(note_of_fm_pitch(4 << 11 | f_number), note_of(hertz), 0.6) << f_number;
    }
    for (unsigned period = 60; period < 4096; ++period)
        EXPECT_NEAR(note_of_psg_period(period), note_of(3993600.0 / 32 / period), 0.6) << period;

    // Pitches outside the scale stop at its ends, 0 and 127, and a period of 0 counts as the
    // highest note.
    EXPECT_EQ(note_of_fm_pitch(0), 0);
    EXPECT_EQ(note_of_fm_pitch(100), 0);
    EXPECT_EQ(note_of_fm_pitch(0x3FFF), 127);
    EXPECT_EQ(note_of_psg_period(0), 127);
}

TEST_F(key_display, has_a_row_for_each_channel_of_the_board) {
    using enum soundboard_type;
    open(keyview_mode::fm);
    // Two boards add their rows, 6 + 9 = 15. A value that names no board is tried too and gets 15.
    for (const auto& [board, rows] : {std::pair{pc9801_14, 0},
                                      {pc9801_26, 6},
                                      {chibi_oto, 9},
                                      {pc9801_26_86, 15},
                                      {spark, 15},
                                      {amd98, 9},
                                      {soundboard_type{0xC0}, 15}}) {
        keyview_set_layout(board);
        EXPECT_EQ(keyview_size(), (extent{301, 1 + 14 * rows})) << static_cast<int>(board);
    }
    keyview_set_mode(keyview_mode::midi);
    EXPECT_EQ(keyview_size().y, 225);
}

TEST_F(key_display, follows_the_fm_channels_of_two_boards_through_a_slide) {
    open(keyview_mode::fm, soundboard_type::pc9801_26_86);
    // 1038 in block 4 is about 878 Hz, note 81. The second board starts after the six rows of the
    // first, so its channel 2 is row 8.
    set_pitch(0x088, 1, 4, 1038);
    write(0x088, 0x28, 0xF1);
    set_pitch(0x188, 2, 3, 654);
    write(0x188, 0x28, 0xF2);
    EXPECT_EQ(held_after_a_moment(), (keys{{1, 81}, {8, 61}}));

    // The pitch changes without a new key-on, and the held key moves from 81 to 82. The write of
    // 0x02 has no operator bits and releases the other channel.
    set_pitch(0x088, 1, 4, 1100);
    write(0x188, 0x28, 0x02);
    EXPECT_EQ(held_after_a_moment(), (keys{{1, 82}}));

    // The last write, with i = 2999, is a key-on, so the display must end with the key held
    // although earlier events were lost.
    for (int i = 0; i < 3000; ++i) write(0x188, 0x28, i % 2 ? 0xF2 : 0x02);  // more than the ring holds
    EXPECT_EQ(held_after_a_moment(), (keys{{1, 82}, {8, 61}}));

    power_on();
    EXPECT_EQ(held_after_a_moment(), keys{});
}

TEST_F(key_display, lights_a_psg_channel_that_has_both_tone_and_level) {
    open(keyview_mode::fm);
    // With all bits set, register 7 silences every tone, so level and period alone light nothing.
    // Clearing bit 1 in 0x3D opens channel 1, which is row 7 after six FM rows.
    write(0x188, 7, 0x3F);
    write(0x188, 2, 254);
    write(0x188, 9, 12);
    EXPECT_EQ(held_after_a_moment(), keys{});
    write(0x188, 7, 0x3D);
    EXPECT_EQ(held_after_a_moment(), (keys{{7, 71}}));
    // The longest period, 0xFFF, is about 30.5 Hz, note 23.
    write(0x188, 2, 0xFF);
    write(0x188, 3, 0x0F);
    EXPECT_EQ(held_after_a_moment(), (keys{{7, 23}}));
    write(0x188, 9, 0);
    EXPECT_EQ(held_after_a_moment(), keys{});
}

TEST_F(key_display, holds_16_midi_notes_a_channel_until_they_are_switched_off) {
    open(keyview_mode::midi);
    keys expected{{0, 127}};
    keyview_midi(0x90, 127, 64);
    // Notes 0 to 15 fill the channel and the seventeenth, 16, is not taken. Notes 0 and 1 are then
    // released, one by a note-off and one by a note-on with velocity 0, which leaves 2 to 15.
    for (int note = 0; note < 17; ++note) keyview_midi(0x9F, note, 64);
    for (int note = 2; note < 16; ++note) expected.emplace_back(15, note);
    keyview_midi(0x8F, 0, 64);
    keyview_midi(0x9F, 1, 0);
    EXPECT_EQ(held_after_a_moment(), expected);
    // Controller 0x7B switches off all notes of its own channel, so the key on channel 0 stays.
    keyview_midi(0xBF, 0x7B, 0);
    EXPECT_EQ(held_after_a_moment(), (keys{{0, 127}}));
}

TEST_F(key_display, fades_a_released_key_over_14_frames) {
    open(keyview_mode::midi);
    const test_picture at_rest = picture;
    keyview_midi(0x90, 61, 64);
    keyview_midi(0x80, 61, 0);
    step();
    // The red falls by 0x11 a frame: 0xDD after the first, 0x11 after twelve more, and nothing
    // after the fourteenth.
    EXPECT_EQ(colour(0, 61), 0xDD0000u);
    step(12);
    EXPECT_EQ(colour(0, 61), 0x110000u);
    step();
    EXPECT_EQ(picture.pixels, at_rest.pixels);
    // Once the key is back at rest there is nothing left to draw.
    EXPECT_FALSE(step());
}
