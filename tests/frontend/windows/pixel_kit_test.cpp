/*
 * Checks the drawing routines on small buffers whose full contents can be compared: gradients,
 * filled rectangles, the small font and pictures of 16 colours. Most cases start from untouched or
 * zeroed pixels, so anything drawn outside its place shows up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/frontend/windows/test_picture.h"

using testing::ElementsAre;

TEST(pixel_kit, a_gradient_blends_each_byte_and_rounds_towards_its_start) {
    std::array<uint32_t, 4> steps{};
    // In thirds, 0x0A down to 0 passes 6.67 and 3.33, giving 7 and 4, while 0 up to 0x0A gives 3
    // and 6.
    pixel_gradient(steps, 0x00FF0A00, 0xFF00000A);
    EXPECT_THAT(steps, ElementsAre(0x00FF0A00, 0x55AA0703, 0xAA550406, 0xFF00000A));
}

TEST(pixel_kit, a_pixel_takes_the_low_bytes_of_its_colour_and_nothing_spills_over_the_edges) {
    for (const int step : {1, 2, 3, 4}) {
        byte_vector memory(2 * 10);
        // The rectangle covers rows -3 to 0 and columns 1 to 5, so one pixel, (1, 0), lies inside.
        // The row length of 10 leaves spare bytes that must stay zero.
        pixel_fill_rect({memory.data(), 2, 2, step, 10, 8 * step}, rect_at({1, -3}, {5, 4}), 0x04030201);
        byte_vector expected(2 * 10);
        for (int i = 0; i < step; ++i) expected[step + i] = i + 1;
        EXPECT_EQ(memory, expected) << step;
    }
}

TEST(pixel_kit, the_small_font_has_ascii_and_katakana_and_text_skips_all_else) {
    for (int code = 0; code < 256; ++code) {
        const bool exists = (code >= 0x20 && code < 0x80) || (code >= 0xA0 && code < 0xE0);
        EXPECT_EQ(pixel_glyph(pixel_font::small, code).height, exists ? 7 : 0) << code;
    }
    test_picture plain{{20, 7}};
    test_picture noisy = plain;
    pixel_draw_text(plain.buffer(), 0, 0, "L\xB1", 1);
    // The line feed and 0x90 have no glyph and must take up no width either.
    pixel_draw_text(noisy.buffer(), 0, 0, "\nL\x90\xB1", 1);
    EXPECT_EQ(plain.pixels, noisy.pixels);
    EXPECT_EQ(plain.at(3, 5), 1u);  // the toe of the L
    EXPECT_EQ(plain.at(4, 0), test_picture::untouched);
    EXPECT_EQ(plain.at(5, 0), 1u);
}

TEST(pixel_kit, a_picture_of_16_colours_is_drawn_whole_or_not_at_all) {
    const byte_vector file = bmp4_draw(3, 2, {0x000011, 0x002200, 0x330000}, [](const pixel_buffer& picture) {
        pixel_fill_rect(picture, rect_at({1, 0}, {2, 2}), 1);
        // The space in the pattern separates its rows; its dots leave the rectangle below visible.
        pixel_put_pattern(picture, pattern_of("#. .#"), 1, 0, 2);
    });
    constexpr uint32_t none = test_picture::untouched;
    test_picture roomy{{4, 2}};
    pixel_put_bmp4(roomy.buffer(), file, test_picture::convert);
    EXPECT_THAT(roomy.pixels, ElementsAre(0x000011, 0x330000, 0x002200, none,  //
                                          0x000011, 0x002200, 0x330000, none));
    test_picture narrow{{2, 2}};
    pixel_put_bmp4(narrow.buffer(), file, test_picture::convert);
    EXPECT_THAT(narrow.pixels, testing::Each(none));
    // A file one byte short is refused.
    EXPECT_FALSE(bmp4_parse(byte_view(file).first(file.size() - 1)));
}
