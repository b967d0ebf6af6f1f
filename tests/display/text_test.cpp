#include "display/font/font.h"
#include "display/hardware/text_memory.h"
#include "machine/system/statefile.h"
#include "tests/display/display_test.h"

namespace {

using namespace text_attribute;

constexpr uint8_t in_red = 0x40 | shown;
constexpr uint8_t in_green = 0x80 | shown;
constexpr uint16_t kanji_code = 0x2110;
constexpr uint16_t user_code = 0x2156;

// Line n of the test glyphs is n + 1 for 'A', 80h + n and C0h + n for the kanji, and 10h + n for 8 x 8 'A'.
struct text_screen : display_test {
    text_screen() {
        start();
        for (uint8_t line = 0; line < 16; ++line) {
            fontrom_image[font::ank_8x16 + 'A' * 16 + line] = line + 1;
            fontrom_image[font::ank_8x8 + 'A' * 16 + line % 8] = 0x10 + line % 8;
            fontrom_image[font::kanji(0x10, 0x21) + line] = 0x80 + line;
            fontrom_image[font::kanji(0x10, 0x21) + font::right_half + line] = 0xC0 + line;
        }
    }

    static std::string drawn(int x, int y, int count) {
        run_frames(1);
        return pixels(x, y, count);
    }

    static void show_cursor(uint16_t cell, bool steady) {
        // 0x8F shows the cursor and makes rows of 16 lines. The low five bits of 0x42 are its
        // first line, 2, and 0x18 >> 3 is its last, 3; bit 5 stops the blinking.
        gdc_command(master_port, 0x4B, {0x8F, uint8_t(0x42 | bits_if(steady, 0x20)), 0x18});  // lines 2-3
        gdc_command(master_port, 0x49, {low_byte(cell), high_byte(cell)});
    }
};

TEST_F(text_screen, attributes) {
    const struct {
        uint8_t attribute;
        int line;
        const char* expected;
    } cases[] = {
        {in_red, 4, ".....R.R........"},
        {in_red & ~shown, 4, "................"},
        {in_red | reverse, 4, "RRRRR.R........."},
        {in_red | vertical_line, 0, "....R..R........"},
        {in_red | underline, 14, "....RRRR........"},
        {in_red | underline, 15, "...RRRRRGGGG...."},
    };
    // The neighbour is green because an underline runs from the middle of its own cell to the
    // middle of the next, and takes that cell's colour there.
    put_text(1, ' ', in_green);
    for (const auto& each : cases) {
        put_text(0, 'A', each.attribute);
        EXPECT_EQ(drawn(0, each.line, 16), each.expected);
    }

    // The same attribute bit now means semigraphics, where each bit of the code is a block of 4 x
    // 4 dots: in 0x21, bit 0 is the top left block and bit 5 the second one on the right.
    put_text(0, 0x21, in_red | vertical_line);
    ioport_out8(0x68, 0x01);
    EXPECT_EQ(drawn(0, 0, 8) + drawn(0, 4, 8), "RRRR........RRRR") << "semigraphics";
}

TEST_F(text_screen, a_kanji_takes_two_cells_but_never_the_next_row) {
    put_text(0, kanji_code, in_red);
    put_text(1, 'A', in_green);
    put_text(79, kanji_code, in_red);
    put_text(80, 'A', in_green);
    // The right half of the kanji takes the colour of the cell it covers, here green, while the
    // 'A' in that cell stays hidden.
    EXPECT_EQ(drawn(0, 1, 16), "R......RGG.....G");
    EXPECT_EQ(drawn(0, 17, 8), "......G.");

    ioport_out8(0x68, 0x0B);
    EXPECT_EQ(drawn(8, 1, 8), "......G.") << "no kanji while the guest has the character generator";
}

TEST_F(text_screen, forty_columns_and_the_small_font) {
    put_text(0, 'A', in_red | underline);
    put_text(2, 'A', in_green);
    ioport_out8(0x68, 0x05);
    EXPECT_EQ(drawn(0, 4, 32), "..........RR..RR..........GG..GG");
    // The dots are doubled, but the underline is shifted by four dots, not eight: it runs from 4
    // to 19.
    EXPECT_EQ(drawn(0, 15, 24), "....RRRRRRRRRRRRGGGG..GG");

    out_bytes(0x68, {0x04, 0x06});
    EXPECT_EQ(drawn(0, 4, 8), "...R..R.");
    ioport_out8(0x6E, 0x01);
    EXPECT_EQ(drawn(0, 4, 8), "...R.R..");
}

TEST_F(text_screen, the_last_small_semigraphic_glyph_ends_with_the_font) {
    fontrom_image[font::semigraphics_8x8 + 0xFF * 16 + 7] = 0xFF;
    put_text(0, 0xFF, in_red | vertical_line);
    out_bytes(0x68, {0x01, 0x06});
    ioport_out8(0x6E, 0x01);
    EXPECT_EQ(drawn(0, 7, 8) + drawn(0, 15, 8), "RRRRRRRR........");
}

TEST_F(text_screen, the_cursor_covers_a_whole_character_and_leaves_nothing_behind) {
    put_text(0, kanji_code, in_red);
    put_text(1, kanji_code, in_red);
    show_cursor(0, true);
    EXPECT_EQ(drawn(0, 2, 16), ".RRRRR.R..RRRR.R");
    EXPECT_EQ(drawn(0, 4, 16), "R....R..RR...R..");
    // Address 0x1000 is off the screen, so the inverted lines have to be painted back.
    show_cursor(0x1000, true);
    EXPECT_EQ(drawn(0, 2, 16), "R.....R.RR....R.");
}

TEST_F(text_screen, the_cursor_blinks_twice_as_fast_as_characters) {
    put_text(0, 'A', in_red | blink);
    put_text(80, ' ', in_green);
    show_cursor(80, false);
    std::string character, cursor;
    for (int step = 0; step < 8; ++step) {
        run_frames(2);
        character += pixels(7, 0, 1);
        cursor += pixels(0, 18, 1);
    }
    EXPECT_EQ(character, "RRR.RRR.");
    EXPECT_EQ(cursor, "G.G.G.G.");
}

TEST_F(text_screen, scroll_areas_and_smooth_scroll) {
    for (uint32_t row = 0; row < 5; ++row) put_text(80 * row, 'A', (row + 1) << 5 | shown);
    gdc_command(master_port, 0x70, {160, 0, 0x00, 0x01, 0, 0, 0x00, 0x00});
    EXPECT_EQ(drawn(7, 0, 1) + drawn(7, 16, 1) + drawn(7, 32, 1), "MBR");

    // Rows 1 and 2 move up by four lines, and a piece of row 3 comes in below them.
    gdc_command(master_port, 0x70, {0, 0, 0x00, 0x00});
    ioport_out8(0x76, 4);
    ioport_out8(0x78, 31);
    ioport_out8(0x7A, 1);
    const std::pair<int, const char*> lines[] = {{15, "...B...."}, {16, ".....R.R"}, {28, ".......M"},
                                                 {47, ".....G.."}, {48, ".......G"}, {64, ".......C"}};
    for (const auto& [y, expected] : lines) EXPECT_EQ(drawn(0, y, 8), expected) << y;
}

TEST_F(text_screen, rows_of_twenty_lines_centre_their_glyphs) {
    put_text(80, 'A', in_red | reverse);
    gdc_command(master_port, 0x4B, {19});
    // 0x1E is -2 in five bits, so a row runs from glyph line -2 to 17, with two empty lines above
    // and below the sixteen. Row 1 begins at 20 and its glyph at 22.
    ioport_out8(0x70, 0x1E);
    ioport_out8(0x72, 0x11);
    const std::pair<int, const char*> lines[] = {
        {19, "........"}, {20, "RRRRRRRR"}, {22, "RRRRRRR."}, {39, "RRRRRRRR"}, {40, "........"}};
    for (const auto& [y, expected] : lines) EXPECT_EQ(drawn(0, y, 8), expected) << y;
}

TEST_F(text_screen, a_user_character_shows_at_once_and_outlives_font_and_state_loads) {
    const auto define = [](uint8_t left, uint8_t right) {
        ioport_out8(0xA1, high_byte(user_code));
        ioport_out8(0xA3, low_byte(user_code));
        ioport_out8(0xA5, 0x20);
        ioport_out8(0xA9, left);
        ioport_out8(0xA5, 0x00);
        phys_write8(mem::cg_window + 1, right);
    };
    for (const uint32_t cell : {0, 1, 2}) put_text(cell, user_code, in_red);
    run_frames(1);
    define(0xF0, 0x03);
    const std::string expected = "RRRR..........RRRRRR....";
    EXPECT_EQ(drawn(0, 0, 24), expected);

    fontrom_load("", true);
    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
    // The glyph is erased after the save, so only the state file can bring it back.
    define(0, 0);
    EXPECT_EQ(drawn(0, 0, 24), std::string(24, '.'));
    ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    EXPECT_EQ(drawn(0, 0, 24), expected);
}

}  // namespace
