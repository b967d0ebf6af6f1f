// INT 18h: what the screen shows after its calls.
#include "display/font/font.h"
#include "display/hardware/gdc/gdc_palette.h"
#include "tests/harness/memory_screen.h"
#include "tests/machine/bios/bios_test.h"

namespace {

constexpr uint32_t white = 0xFFFFFF;

// Makes display calls and checks the picture as drawn, the video memory or the registers. Tests
// start from a screen filled with spaces in attribute E1h; mark_row relies on this, as it changes
// an attribute and leaves the character alone.
class crt_bios : public bios_test {
protected:
    void SetUp() override {
        start();
        crt({.ax = 0x1600, .dx = 0xE120});
    }

    static registers crt(const registers& in) { return call(0x18, in); }

    // Shows a reversed space at the start of a row.
    static void mark_row(unsigned row) { phys_write8(mem::text_attributes + row * 160, 0xE5); }

    // The first and the last line on which column x is white.
    static std::pair<int, int> white_lines(int x) {
        // Two frames let the last change reach the picture. The result is -1, -1 when the column
        // has no white, and gaps between the first and last line go unnoticed.
        run_frames(2);
        std::pair lines{-1, -1};
        for (int y = 0; y < screen.height; ++y) {
            if (screen.pixel(x, y) == white) lines = {lines.first < 0 ? y : lines.first, y};
        }
        return lines;
    }

    // The block of functions 47h-49h, in all three planes.
    static void draw(uint8_t function, uint8_t kind, uint8_t direction,
                     std::initializer_list<std::pair<unsigned, uint16_t>> words) {
        // Fields not given in words stay 0. Colour 5 sets the green and blue planes, which
        // pixels() shows as the digit 5.
        byte_vector block(42);
        block[0] = 5;
        block[3] = direction;
        block[40] = kind;
        for (const auto& [offset, word] : words) write_le<uint16_t>(block, offset, word);
        fill_buffer(block);
        crt({.ax = make_word(0, function), .bx = buffer, .cx = 0x3000});
    }
};

TEST_F(crt_bios, text_has_20_or_25_rows_and_every_glyph_is_whole) {
    for (const auto& [mode, height] : {std::pair<uint16_t, int>{0x01, 20}, {0x00, 16}}) {
        crt({.ax = 0x1600, .dx = 0xE120});
        crt({.ax = uint16_t(0x0A00 | mode)});
        EXPECT_EQ(crt({.ax = 0x0B00}).ax, 0x0B80 | mode);
        const int last_row = 400 / height - 1;
        mark_row(last_row);
        EXPECT_EQ(white_lines(2), std::pair(400 - height, 399));

        phys_write16(mem::text_codes + 160 * 3 + 20, 0x87);  // a full block
        const int top = 3 * height + (height - 16) / 2;
        EXPECT_EQ(white_lines(82), std::pair(top, top + 15));
    }
}

TEST_F(crt_bios, the_cursor_is_a_block_that_can_be_moved_and_hidden) {
    crt({.ax = 0x1001});
    crt({.ax = 0x1300, .dx = 2 * 160});
    crt({.ax = 0x1100});
    EXPECT_EQ(white_lines(2), std::pair(32, 47));
    crt({.ax = 0x1200});
    EXPECT_EQ(white_lines(2), std::pair(-1, -1));
}

TEST_F(crt_bios, display_areas_split_the_screen_and_there_are_only_four) {
    mark_row(30);
    // Each area is a start offset and a number of rows. 1180h is 28 * 160, so the marked row 30 is
    // the third row of the second area and appears below the first ten, as screen row 12.
    fill_buffer({0, 0, 10, 0, /* then from row 28 on */ 0x80, 0x11, 15, 0});
    crt({.ax = 0x0F00, .bx = guest_segment, .cx = buffer, .dx = 0x0002});
    EXPECT_EQ(white_lines(2), std::pair(12 * 16, 12 * 16 + 15));

    crt({.ax = 0x0A01});
    crt({.ax = 0x0F00, .bx = guest_segment, .cx = buffer, .dx = 0x0002});
    EXPECT_EQ(white_lines(2), std::pair(12 * 20, 12 * 20 + 19));
    crt({.ax = 0x0A00});

    const auto before = gdc.master.params;
    // DH is the first area to set, and 4 is one past the last, so the display controller's
    // parameters must stay as they are.
    crt({.ax = 0x0F00, .bx = guest_segment, .cx = buffer, .dx = 0x04FF});
    EXPECT_EQ(gdc.master.params, before);

    // A single area starting at row 30 brings the marked row to the top.
    crt({.ax = 0x0E00, .dx = 30 * 160});
    EXPECT_EQ(white_lines(2), std::pair(0, 15));
}

TEST_F(crt_bios, glyphs_are_read_and_user_glyphs_written) {
    const auto read = [](uint16_t code, size_t size) {
        // The buffer is filled with EEh first, so the byte just past the glyph shows whether the
        // call wrote too much.
        fill_buffer(byte_vector(40, 0xEE));
        crt({.ax = 0x1400, .bx = guest_segment, .cx = buffer, .dx = code});
        EXPECT_EQ(buffer_bytes(1, buffer + size)[0], 0xEE);
        return buffer_bytes(size);
    };
    const auto glyph = [](uint8_t height, uint32_t place) {
        byte_vector bytes{height, 1};
        append_bytes(bytes, fontrom_image.subspan(place, 8 * height));
        return bytes;
    };
    EXPECT_EQ(read(0x0041, 10), glyph(1, 0x82410));
    EXPECT_EQ(read(0x8041, 18), glyph(2, 0x80410));
    EXPECT_EQ(read(0x2941, 18), glyph(2, 0x41090));

    byte_vector own = noise_bytes(34);
    // Height and width codes of 2 make a 16 by 16 glyph: 2 bytes of header and 32 of dots.
    own[0] = own[1] = 2;
    fill_buffer(own, 0x5000);
    // 77FEh can be defined by the user and 3021h can't. The read of 777Eh below finds the new
    // glyph, so bit 7 of the code's low byte makes no difference.
    for (const uint16_t code : {0x77FE, 0x3021})
        crt({.ax = 0x1A00, .bx = guest_segment, .cx = 0x5000, .dx = code});
    EXPECT_EQ(read(0x777E, 34), own);
    EXPECT_EQ(fontrom_image[0x7E570 + 0x800 + 1], own[2 + 3]) << "the right half of the second line";
    EXPECT_NE(read(0x3021, 34), own);
    EXPECT_EQ(read(0xFFFF, 34), read(0x7F7F, 34));
}

TEST_F(crt_bios, graphics_modes_show_either_half_doubled_or_all_400_lines) {
    for (const uint32_t plane : {mem::plane_b, mem::plane_r, mem::plane_g}) {
        phys_write8(plane + 80 * 10, 0xFF);
        phys_write8(plane + 80 * 250 + 1, 0xFF);
    }
    crt({.ax = 0x4000});
    const std::tuple<uint16_t, int, int> cases[] = {
        {0x8000, 20, -1}, {0x4000, -1, 100}, {0xC000, 10, 250}, {0xD000, -1, -1}};
    for (const auto& [mode, first_mark, second_mark] : cases) {
        crt({.ax = 0x4200, .cx = mode});
        EXPECT_EQ(white_lines(2).first, first_mark) << std::hex << mode;
        EXPECT_EQ(white_lines(10).first, second_mark) << std::hex << mode;
    }
}

TEST_F(crt_bios, a_graphics_mode_leaves_the_switch_of_the_egc_alone) {
    for (const bool is_on : {true, false}) {
        // 05h turns the EGC on and 04h off; the 07h and 06h around it allow the change and forbid
        // it again.
        out_bytes(0x6A, {0x07, uint8_t(0x04 | is_on), 0x06});
        crt({.ax = 0x4200, .cx = uint16_t(is_on ? 0xC000 : 0xE000)});
        EXPECT_EQ(bit_is_set(ioport_in8(0x6A), 2), is_on);
    }
}

TEST_F(crt_bios, the_palette_is_given_from_the_last_pair_of_colours_to_the_first) {
    // The first byte, 10h, gives colour 6 the value 1 and colour 7 the value 0; the last, 76h,
    // gives colour 0 the value 7 and colour 1 the value 6.
    fill_buffer({0, 0, 0, 0, 0x10, 0x32, 0x54, 0x76});
    crt({.ax = 0x4300, .bx = buffer});
    for (unsigned colour = 0; colour < 8; ++colour)
        EXPECT_EQ(digital_colour(gdc.digital_palette, colour), 7 - colour);
}

TEST_F(crt_bios, draws_lines_boxes_arcs_and_characters) {
    // From x = 17 to 26 the pattern CCCCh draws two dots and skips two, starting with the first
    // dot.
    draw(0x47, 1, 0, {{8, 17}, {10, 5}, {22, 26}, {24, 5}, {32, 0xCCCC}});
    EXPECT_EQ(pixels(16, 5, 12), ".55..55..55.");

    draw(0x47, 2, 0, {{8, 1}, {10, 10}, {22, 5}, {24, 12}, {32, 0xFFFF}});
    EXPECT_EQ(pixels(0, 10, 7) + pixels(0, 11, 7) + pixels(0, 12, 7), ".55555..5...5..55555.");

    draw(0x48, 3, 0, {{8, 100}, {10, 100}, {12, 36}, {28, 50}, {32, 0xFFFF}});
    // Both points lie about 49 dots from the centre, and 10 is colour 5 found at each of them.
    EXPECT_EQ(pixel(100, 100) + pixel(110, 130), 10) << "an eighth of the circle around (149, 100)";

    // The words are stored low byte first, so the pattern starts with E4h and ends with 81h. E4h
    // is 11100100b, the row expected at y = 200, and 81h appears at y = 207.
    draw(0x49, 0, 2, {{8, 200}, {10, 207}, {12, 8}, {30, 8}, {32, 0x00E4}, {38, 0x8100}});
    EXPECT_EQ(pixels(200, 200, 8) + pixels(200, 207, 8), "555..5..5......5");
}

TEST_F(crt_bios, display_modes_keep_text_and_graphics_in_line) {
    if (!is_pc9821) {
        // Other machines don't have this function, so the registers come back unchanged.
        EXPECT_EQ(crt({.ax = 0x300C, .bx = 0x3200}), (registers{.ax = 0x300C, .bx = 0x3200}));
        return;
    }
    EXPECT_EQ(crt({.ax = 0x3008, .bx = 0x3200}), (registers{.ax = 0x0001, .bx = 0x0100}))
        << "480 lines need 31 kHz";

    for (const uint32_t plane : {mem::plane_b, mem::plane_r, mem::plane_g})
        phys_write8(plane + 80 * 40 + 1, 0x80);
    mark_row(2);
    EXPECT_EQ(crt({.ax = 0x300C, .bx = 0x2000}), (registers{.ax = 0x0500}));
    crt({.ax = 0x0C00});
    crt({.ax = 0x4000});
    // The last line of a 20-line row, counted from 0.
    EXPECT_EQ(phys_read8(0x53B), 19);
    for (const uint16_t mode : {0x8000, 0xC000}) crt({.ax = 0x4200, .cx = mode});  // which changes to 5 MHz
    EXPECT_EQ(white_lines(2), std::pair(40, 59));
    EXPECT_EQ(white_lines(8), std::pair(40, 40));

    crt({.ax = 0x300C, .bx = 0x3200});
    crt({.ax = 0x0C00});
    EXPECT_EQ(crt({.ax = 0x3100}), (registers{.ax = 0x310C, .bx = 0x3200}));
    mark_row(29);
    EXPECT_EQ(white_lines(2).second, 479);
}

TEST_F(crt_bios, the_work_area_follows_the_256_colour_switch) {
    crt({.ax = 0x4200, .cx = 0xC000});
    const uint8_t before = phys_read8(0x54D);
    crt({.ax = 0x4D00, .cx = 0x0100});
    EXPECT_EQ(gdc.is_256_colours(), is_pc9821);
    // Bit 7 of the byte mirrors the switch, and the other bits must survive both calls.
    EXPECT_EQ(phys_read8(0x54D), before | bits_if(is_pc9821, 0x80));
    crt({.ax = 0x4D00, .cx = 0x0000});
    EXPECT_FALSE(gdc.is_256_colours());
    EXPECT_EQ(phys_read8(0x54D), before);
}

}  // namespace
