/*
 * Tests bitmap headers for row padding, palette size and overflow, and the parser for the order
 * and completeness of rows.
 */
#include <gmock/gmock.h>

#include "support/formats/bmp.h"

namespace {

using testing::ElementsAre;

TEST(bmp, headers_have_padded_rows_and_a_full_palette) {
    // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes, so 12. Pixels follow 54
    // bytes of headers and four bytes for each palette colour: 54 + 2 * 4 = 62.
    const struct {
        int32_t width;
        uint16_t depth;
        uint32_t stride, pixel_offset;
    } cases[] = {{3, 24, 12, 54}, {33, 1, 8, 62}, {640, 8, 640, 1078}};
    for (const auto& each : cases) {
        const bmp_info info = bmp_info_header(each.width, -400, each.depth);
        EXPECT_TRUE(bmp_check_info(info));
        EXPECT_EQ(bmp_image_size(info), each.stride * 400);
        EXPECT_EQ(+bmp_file_header(info).pixel_offset, each.pixel_offset);
    }
}

TEST(bmp, headers_whose_size_overflows_are_refused) {
    // A row takes 20000000h bytes, and four of them 80000000h, one more than INT32_MAX.
    EXPECT_FALSE(bmp_check_info(bmp_info_header(0x08000000, 4, 32)));
    EXPECT_FALSE(bmp_check_info(bmp_info_header(INT32_MAX, INT32_MIN, 0xFFFF)));
    EXPECT_FALSE(bmp_check_info(bmp_info_header(1, INT32_MIN, 1)));
}

TEST(bmp, rows_are_counted_from_the_top_and_must_all_be_there) {
    const bmp_info info = bmp_info_header(1, 2, 32);
    byte_vector file = bmp_headers(info);
    append_le<uint64_t>(file, 0x00000001'00000002);
    // A positive height stores the bottom row first, so the 2 in the low half belongs to row 1.
    EXPECT_THAT(bmp_parse(file)->row(0), ElementsAre(1, 0, 0, 0));
    file.pop_back();
    EXPECT_FALSE(bmp_parse(file));
}

}  // namespace
