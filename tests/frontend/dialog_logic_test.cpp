/*
 * Tests what lies behind several dialogs without opening a window. Switch pictures are clicked at
 * pixels and drawn into bitmaps: a click must change the right bits of the byte that the picture
 * refers to, and the bits must show at the right pixels. The calendar's text fields and the serial
 * line's choices are converted to the machine's bytes and back.
 */
#include <gtest/gtest.h>

#include "frontend/dialogs/logic/board_pictures.h"
#include "frontend/dialogs/logic/calendar_fields.h"
#include "frontend/host/ports/logic/serial_line.h"
#include "machine/board/serial/pc9861k.h"

namespace {

// Goes through the finished bitmap file, so its writer is tested along with the drawing; value()
// throws if the file does not parse.
uint8_t colour_at(const switch_picture& picture, point pixel) {
    const byte_vector file = picture.bmp_file_image();
    return bmp4_parse(file).value().index_at(pixel.x, pixel.y);
}

// Cells count from 0. The half cell keeps the click off the borders between them.
point middle_of(const switch_picture& picture, point cell) {
    return {cell.x * picture.cell + picture.cell / 2, cell.y * picture.cell + picture.cell / 2};
}

// Fits the two-byte picture to the tables' one-byte signature. The picture refers to its bytes
// after this returns, so the one that is not under test has to be static.
switch_picture speak_jumpers(uint8_t& jumpers) {
    static uint8_t cross_mix;
    return picture_spb_jumpers(jumpers, cross_mix);
}

switch_picture speak_cross_mix(uint8_t& cross_mix) {
    static uint8_t jumpers;
    return picture_spb_jumpers(jumpers, cross_mix);
}

}  // namespace

TEST(switch_pictures, clicks_change_the_bits_that_belong_to_the_cell) {
    // Where a cell is one choice of several, the click replaces the whole field: D1h to D4h
    // changes the low three bits from 1 to 4. The two DIP switches run in opposite ways: on the 86
    // board cell 2 is bit 0 and cell 7 is bit 5, on the MPU98 cell 2 is bit 7 and cell 9 is bit 0.
    // Cells outside a switch leave the byte alone.
    const struct {
        switch_picture (*picture)(uint8_t&);
        uint8_t before;
        point cell;
        uint8_t after;
    } cases[] = {
        {picture_26_jumpers, 0xD1, {6, 2}, 0xD4},  {picture_26_jumpers, 0xD7, {2, 1}, 0xD0},
        {picture_26_jumpers, 0xD1, {9, 1}, 0xD1},  {picture_26_jumpers, 0xD1, {10, 1}, 0x51},
        {picture_26_jumpers, 0xD1, {11, 2}, 0x91}, {picture_26_jumpers, 0x11, {9, 2}, 0x51},
        {picture_26_jumpers, 0xD1, {15, 1}, 0xC1}, {picture_26_jumpers, 0xD1, {15, 3}, 0xD1},
        {picture_86_dipsw, 0x7F, {2, 1}, 0x7E},    {picture_86_dipsw, 0x7F, {7, 2}, 0x5F},
        {picture_86_dipsw, 0x7F, {10, 1}, 0x7F},   {picture_mpu98_dipsw, 0x82, {2, 1}, 0x02},
        {picture_mpu98_dipsw, 0x82, {5, 2}, 0x92}, {picture_mpu98_dipsw, 0x82, {9, 1}, 0x83},
        {speak_jumpers, 0xD1, {4, 1}, 0x51},       {speak_jumpers, 0xD1, {7, 2}, 0xF1},
        {speak_jumpers, 0xD1, {10, 1}, 0xC1},      {speak_jumpers, 0xD1, {17, 1}, 0xD3},
        {speak_cross_mix, 0x02, {21, 1}, 0x00},    {speak_cross_mix, 0x02, {23, 2}, 0x03},
    };
    for (const auto& [make, before, cell, after] : cases) {
        uint8_t bits = before;
        const switch_picture picture = make(bits);
        picture.click(middle_of(picture, cell));
        EXPECT_EQ(bits, after) << "case with cell " << cell.x << ", " << cell.y;
    }
}

TEST(switch_pictures, the_serial_boards_jumper_blocks_keep_their_rules) {
    std::array<uint8_t, 3> switches{};
    std::array<uint8_t, 6> jumpers{0x0C, 0x0C, 0x02, 0x10, 0x3F, 0x3F};
    const switch_picture picture = picture_pc9861k(switches, jumpers);
    // The clicks add up on one picture, each starting from what the earlier ones left. Cell 17, 4
    // comes twice on purpose, so repeated clicks are covered too.
    for (const point cell :
         {point{13, 1}, {22, 2}, {1, 4}, {11, 5}, {17, 4}, {17, 4}, {8, 7}, {8, 8}, {24, 8}})
        picture.click(middle_of(picture, cell));
    EXPECT_EQ(switches, (std::array<uint8_t, 3>{0x00, 0x08, 0x20}));
    EXPECT_EQ(jumpers, (std::array<uint8_t, 6>{0x0D, 0x08, 0x01, 0x00, 0x3F, 0x1F}));
}

TEST(switch_pictures, levers_and_jumpers_are_drawn_in_the_cells_that_move_them) {
    // The pixel must have the colour under the first setting and lack it under the second; one
    // drawing alone would also pass if the pixel had that colour regardless of the bits.
    const struct {
        switch_picture (*picture)(uint8_t&);
        uint8_t with;
        uint8_t without;
        point pixel;
        uint8_t colour;
    } cases[] = {
        {picture_86_dipsw, 0x00, 0x01, {17, 9}, 3},     {picture_86_dipsw, 0x80, 0x00, {78, 22}, 3},
        {picture_mpu98_dipsw, 0x80, 0x70, {19, 14}, 2}, {picture_mpu98_dipsw, 0xE0, 0x10, {52, 20}, 2},
        {picture_mpu98_dipsw, 0x03, 0x02, {81, 9}, 0},  {picture_26_jumpers, 0x07, 0x03, {63, 27}, 0},
        {picture_26_jumpers, 0x80, 0x40, {81, 12}, 0},  {picture_26_jumpers, 0x10, 0x00, {153, 9}, 0},
        {speak_jumpers, 0x20, 0x00, {63, 9}, 0},        {speak_cross_mix, 0x01, 0x02, {189, 24}, 0},
    };
    // Copies the case, because the pictures want a reference to a byte that is not const.
    for (auto [make, with, without, pixel, colour] : cases) {
        EXPECT_EQ(colour_at(make(with), pixel), colour) << pixel.x << ", " << pixel.y;
        EXPECT_NE(colour_at(make(without), pixel), colour) << pixel.x << ", " << pixel.y;
    }
}

TEST(calendar_fields, take_what_is_in_range_and_work_out_the_weekday) {
    // The second byte holds the month in its upper half and the weekday, from Sunday as 0, in the
    // lower: C3h is December and 3.
    constexpr calendar_bcd shown{0x24, 0xC3, 0x25, 0x13, 0x45, 0x07};  // a Wednesday
    // An empty field counts as 0 where that is in range, and "123" is cut to 12. The weekday shows
    // which century is meant: 16h makes 5 January 1980 a Saturday, and 22h makes 29 February 2000
    // a Tuesday. In the last case no field is acceptable, so each keeps its old value.
    const std::pair<calendar_fields, calendar_bcd> cases[] = {
        {{"24", "12", "25", "13", "45", "07"}, shown},
        {{"80", "1", "5", "", "123", "59"}, {0x80, 0x16, 0x05, 0x00, 0x12, 0x59}},
        {{"", "02", "29", "23", "0", "0"}, {0x00, 0x22, 0x29, 0x23, 0x00, 0x00}},
        {{"-1", "00", "32", "1a", "60", "5x"}, shown},
    };
    EXPECT_EQ(calendar_fields_of(shown), cases[0].first);
    for (const auto& [fields, expected] : cases)
        EXPECT_EQ(calendar_with_fields(shown, fields), expected) << "year " << fields[0];
}

TEST(serial_choices, read_back_as_they_were_chosen) {
    constexpr uint8_t start_stop = 3;
    constexpr uint8_t synchronous = 1;  // which cannot go as slow as 75 bits a second
    for (unsigned index = 0; index < pc9861k_speeds.size(); ++index) {
        EXPECT_EQ(pc9861k_speed_index(pc9861k_switch_for_speed(start_stop, index)), index);
        // Index 0 is raised to 1, the slowest speed that this mode has; the others come back
        // unchanged.
        EXPECT_EQ(pc9861k_speed_index(pc9861k_switch_for_speed(synchronous, index)), std::max(index, 1u));
    }
    for (const uint8_t mode : {0x40, 0x94, 0x7C, 0xC8})
        EXPECT_EQ(serial_mode_of(serial_line_of(mode, 0)), mode);
}
