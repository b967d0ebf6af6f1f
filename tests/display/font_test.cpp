/*
 * Checks how font files of several formats end up in one font image, and what fills the gaps. The
 * files hold noise, so a 16-line glyph found in the image can be traced to one offset of one file.
 * Parts that the chosen file lacks come from the program folder, the built-in glyphs or the host's
 * kanji. The last test needs no machine and compares the built-in glyphs with each other.
 */
#include "display/font/font.h"

#include <set>

#include "display/font/glyphs.h"
#include "support/files.h"
#include "support/formats/bmp.h"
#include "support/host/hostfont.h"
#include "tests/harness/machine_test.h"

namespace {

glyph glyph_at(uint32_t offset) {
    return load_le<glyph>(&fontrom_image[offset]);
}

glyph lines_of(byte_view file, uint32_t offset, unsigned stride) {
    glyph lines;
    // Stride 2 is for files that interleave the halves of a wide character: even bytes are the
    // left half, odd ones the right.
    for (unsigned line = 0; line < 16; ++line) lines[line] = file[offset + line * stride];
    return lines;
}

class fonts : public testing::Test {
protected:
    test_machine machine;
};

TEST_F(fonts, each_rom_gives_its_characters_from_the_right_place) {
    constexpr uint32_t letter_a = font::ank_8x16 + 'A' * 16;
    constexpr struct {
        const char* name;
        uint32_t size;
        uint32_t in_image;
        uint32_t in_file;
        unsigned stride;
    } cases[] = {
        {"FONT.ROM", 0x46800, letter_a, 0xC10, 1},
        {"FONT.ROM", 0x46800, font::kanji(0x5C, 0x7F) + font::right_half, 0x467F0, 1},
        {"PC88.FNT", 0x1800, font::ank_8x16 + 0xFF0, 0x17F0, 1},
        {"KANJI1.ROM", 0x20000, font::kanji(0x01, 0x61), 0x6420, 2},
        {"KANJI1.ROM", 0x20000, font::kanji(0x10, 0x21) + font::right_half, 0xC021, 2},
        {"KANJI2.ROM", 0x20000, font::kanji(0x30, 0x21), 0x8020, 2},
        {"KANJI2.ROM", 0x20000, font::kanji(0x53, 0x7E), 0x6FC0, 2},
        {"KANJI.ROM", 0x20000, letter_a, 0x6420, 2},
        {"KANJI.ROM", 0x20000, font::kanji(0x02, 0x61), 0x2820, 2},
        {"KANJI.ROM", 0x20000, font::kanji(0x2F, 0x41), 0x1BC20, 2},
        {"FNT0816.X1", 0x1000, font::ank_8x16 + 0xB10, 0xB10, 1},
        {"FNT1616.X1", 0x4AC00, font::kanji(0x30, 0x21), 0x271E0, 2},
        {"FNT1616.X1", 0x4AC00, font::kanji(0x54, 0x21), 0x4A9E0, 2},
        {"CGROM.DAT", 0x3B800, letter_a, 0x3AC10, 1},
        {"CGROM.DAT", 0x3B800, font::kanji(0x11, 0x22), 0x69E0, 2},
        {"CGROM.DAT", 0x3B800, font::kanji(0x54, 0x24), 0x37D60, 2},
    };
    for (const auto& [name, size, in_image, in_file, stride] : cases) {
        SCOPED_TRACE(testing::Message() << name << " at " << std::hex << in_file);
        const temp_folder elsewhere;
        const byte_vector file = noise_bytes(size);
        EXPECT_TRUE(fontrom_load(elsewhere.write(name, file), false));
        EXPECT_EQ(glyph_at(in_image), lines_of(file, in_file, stride));
        // The right name is not enough: with its last byte missing the file must be refused.
        EXPECT_FALSE(fontrom_load(elsewhere.write(name, byte_view(file).first(size - 1)), false))
            << "a short file was used";
    }
}

TEST_F(fonts, missing_parts_come_from_the_program_folder_and_user_characters_stay) {
    const temp_folder elsewhere;
    // Different seeds, so that a glyph shows which of the two files it came from.
    const byte_vector chosen = noise_bytes(0x20000, 1), fallback = noise_bytes(0x46800, 2);
    machine.folder.write("FONT.ROM", fallback);
    const uint32_t user = font::kanji(0x57, 0x21) + font::right_half;
    fontrom_image[user] = 0x5A;

    fontrom_load(elsewhere.write("KANJI.ROM", chosen), false);
    EXPECT_FALSE(fontrom_load("readme.txt", false));

    EXPECT_EQ(glyph_at(font::kanji(0x01, 0x21)), lines_of(chosen, 0x420, 2));
    EXPECT_EQ(glyph_at(font::kanji(0x09, 'A')), builtin_kanji(0x09, 'A')->left);
    EXPECT_EQ(glyph_at(font::ank_8x16 + 0x1C0), builtin_ank_8x16(0x1C));
    // KANJI.ROM does not supply row 30h, so it comes from FONT.ROM, where a row takes 96 * 32 =
    // 3072 bytes. 2Fh rows precede this one, and cell 20h opens it.
    EXPECT_EQ(glyph_at(font::kanji(0x30, 0x20)), lines_of(fallback, 0x1800 + 0x2F * 3072, 1));
    EXPECT_EQ(fontrom_image[user], 0x5A);
    EXPECT_FALSE(hostfile_attributes(progdir_path("font.tmp")));
}

// Such as a screenshot that was taken for a font bitmap.
TEST_F(fonts, a_file_that_supplies_nothing_changes_nothing_except_at_start_up) {
    const temp_folder elsewhere;
    ASSERT_TRUE(fontrom_load(elsewhere.write("FONT.ROM", noise_bytes(0x46800)), false));
    const byte_vector loaded(fontrom_image.begin(), fontrom_image.end());
    byte_vector screenshot = bmp_headers(bmp_info_header(640, 400, 8));
    // Room for the palette and every pixel, so the bitmap is not turned down for being cut short.
    screenshot.resize(screenshot.size() + 256 * 4 + 640 * 400);
    const std::string path = elsewhere.write("screen.bmp", screenshot);

    EXPECT_FALSE(fontrom_load(path, false));
    EXPECT_TRUE(std::ranges::equal(fontrom_image, loaded));
    // The result is false again, but at start-up the image is rebuilt all the same.
    EXPECT_FALSE(fontrom_load(path, true));
    EXPECT_FALSE(std::ranges::equal(fontrom_image, loaded));
}

TEST_F(fonts, an_empty_folder_gets_the_hosts_kanji_where_there_are_any) {
    fontrom_load("", true);
    EXPECT_EQ(glyph_at(font::kanji(0x0C, 0x24) + font::right_half), builtin_kanji(0x0C, 0x24)->right);
    EXPECT_EQ(glyph_at(font::ank_8x16 + 0xF10), builtin_ank_8x16(0xF1));
    const byte_vector cache = read_file(progdir_path("font.tmp"));
    // Without a kanji font on the host no cache is written, and there is no stroke to look at.
    if (!hostfont_create(16, 0)) {
        EXPECT_TRUE(cache.empty());
        return;
    }

    // 一 is one stroke through both halves.
    const glyph left = glyph_at(font::kanji(0x10, 0x6C));
    const glyph right = glyph_at(font::kanji(0x10, 0x6C) + font::right_half);
    const size_t stroke = std::ranges::max_element(left) - left.begin();
    // The stroke's line from both halves, joined into 16 dots, must have the middle 12 set. The
    // two at either end are left open, since typefaces differ in length.
    EXPECT_EQ(make_word(right[stroke], left[stroke]) & 0x3FFC, 0x3FFC);
    // Allows the stroke two lines at most.
    EXPECT_GE(std::ranges::count(left, 0), 14);

    const temp_folder elsewhere;
    byte_vector changed = cache;
    changed[62 + (2047 - 0x6C * 16) * 256 + 2 * 0x10] = 0x0F;
    fontrom_load(elsewhere.write("mine.bmp", changed), false);
    EXPECT_EQ(fontrom_image[font::kanji(0x10, 0x6C)], 0xF0);
}

TEST(builtin_glyphs, no_two_characters_of_a_set_look_alike) {
    for (const auto draw : {builtin_ank_8x8, builtin_ank_8x16}) {
        std::set<glyph> seen;
        for (unsigned code = 0x01; code <= 0xF7; ++code) {
            // The space, 20h, is not left out, so another blank would count as its duplicate.
            if (code == 0x7F || code == 0xA0 || code == 0xB0) continue;  // blanks, and the long vowel's dash
            EXPECT_TRUE(seen.insert(draw(code)).second) << std::hex << code;
        }
    }
    for (unsigned row = 0x09; row <= 0x0C; ++row) {
        // Begins with a blank pair, so an empty character fails as well.
        std::set<std::pair<glyph, glyph>> seen = {{}};
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            const auto character = builtin_kanji(row, cell);
            if (!character) continue;
            EXPECT_TRUE(seen.emplace(character->left, character->right).second) << std::hex << row << cell;
        }
    }
}

}  // namespace
