// The graphics library.
#include <random>

#include "display/font/font.h"
#include "display/hardware/gdc/gdc_palette.h"
#include "machine/core/event.h"
#include "machine/core/wiring.h"
#include "tests/machine/bios/bios_test.h"

namespace {

constexpr uint16_t bitmap = 0x5000;

class graphics_library : public bios_test {
protected:
    void SetUp() override {
        start();
        // The ROM table at F9900h opens with a count word, and its four-byte entries start at
        // F9904h: an interrupt number, then an offset in segment F990h. The loop turns each entry
        // into an interrupt vector. It has to run before the first lio() call, which goes through
        // those vectors.
        for (uint32_t entry = 0xF9904; entry < 0xF9904 + 4u * phys_read16(0xF9900); entry += 4)
            phys_write32(4 * phys_read16(entry), make_dword(phys_read16(entry + 2), 0xF990));
        ASSERT_EQ(lio(0xA0, {}), 0);
        ASSERT_EQ(lio(0xA1, {}, {3, 0, 0, 1}), 0);
    }

    // The parameters are some words and then some bytes.
    static uint8_t lio(uint8_t interrupt, std::initializer_list<int> words, const byte_vector& bytes = {}) {
        // Lays the parameters out in guest memory, words low byte first, and passes their offset
        // in BX. AH goes in as 1, so a returned 0 was set by the call and is not left over. The
        // refusals tested below come back as 5.
        byte_vector block;
        for (const int word : words) append_le<uint16_t>(block, word);
        append_bytes(block, bytes);
        fill_buffer(block);
        return call(interrupt, {.ax = 0x0100, .bx = buffer}).ah();
    }

    static unsigned lit_pixels() {
        unsigned count = 0;
        for (unsigned i = 0; i < 640 * 400; ++i) count += pixel(i % 640, i / 640) != 0;
        return count;
    }
};

TEST_F(graphics_library, a_program_booted_from_a_floppy_draws_a_picture) {
    ASSERT_TRUE(boot_guest("bios/picture"));
    EXPECT_EQ(guest::bp, 0);
    EXPECT_EQ(pixels(198, 200, 5), "..6..");
    EXPECT_EQ(pixels(298, 20, 4) + pixels(618, 100, 4), "..55..5.");
    // The four points lie 80 dots left, right, above and below (150, 290), the extremes of a
    // circle of that radius.
    for (const auto& [x, y] : {std::pair{70, 290}, {230, 290}, {150, 210}, {150, 370}})
        EXPECT_EQ(pixel(x, y), 4);
    EXPECT_EQ(pixels(322, 50, 42), ".7" + std::string(38, '2') + "7.");
    // Compares rows 299 to 330 at x = 500 with rows 39 to 70 at x = 322, so the two 42-dot wide
    // areas must match dot for dot.
    for (int y = -1; y <= 30; ++y) EXPECT_EQ(pixels(500, 300 + y, 42), pixels(322, 40 + y, 42));
}

TEST_F(graphics_library, a_clipped_line_keeps_the_phase_of_its_pattern) {
    // The pattern counts from the unclipped start at x = -101. Dot 0 is therefore step 101, and
    // 101 % 8 = 5: three steps of the gap in F0h remain before the next four lit dots. Half of the
    // 640 visible dots are lit, which gives 320.
    lio(0xA7, {-101, 50, 700, 50}, {3, 0, 1, 0xF0, 0xF0});
    EXPECT_EQ(pixels(0, 50, 12), "...3333....3");
    EXPECT_EQ(pixels(632, 50, 8), "...3333.");
    EXPECT_EQ(lit_pixels(), 320);
}

TEST_F(graphics_library, nothing_is_drawn_outside_the_view) {
    ASSERT_EQ(lio(0xA2, {100, 100, 199, 199}), 0);
    // The diagonal spans the whole range of signed words, so differences between its ends do not
    // fit in 16 bits. Within the view, 100 to 199 both ways, it leaves one dot per row.
    lio(0xA7, {-32768, -32768, 32767, 32767}, {1, 0, 0});
    EXPECT_EQ(lit_pixels(), 100);
    EXPECT_EQ(pixel(150, 150), 1);

    // The generator keeps its default seed, and the braced arguments are evaluated left to right,
    // so each run draws the same shapes. Coordinates of 0 to 299 fall on both sides of the view's
    // edges.
    std::minstd_rand random;
    const auto near = [&] { return int(random() % 300); };
    for (int i = 0; i < 100; ++i) lio(0xA7, {near(), near(), near(), near()}, {7, uint8_t(i % 2), 0});
    lio(0xA8, {100, 100, 50, 50}, {7});
    lio(0xA5, {});
    EXPECT_EQ(lit_pixels(), 0);

    // A view wholly off the 640 by 400 screen is accepted, but drawing through it must leave no
    // dot.
    ASSERT_EQ(lio(0xA2, {700, 500, 800, 600}), 0);
    lio(0xA7, {0, 0, 900, 900}, {7, 0, 0});
    lio(0xA7, {0, 0, 900, 900}, {7, 2, 0});
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(graphics_library, a_tile_has_a_byte_for_each_plane_and_lines_up_with_the_screen) {
    // Each tile row is three bytes, one per plane, with weights 1, 2 and 4. Bits are picked by
    // screen column, not by distance from the box edge: at x = 3, bit 4 is set in F0h only, giving
    // 1; at x = 4, bit 3 is set in CCh and AAh, giving 6. Six bytes make two rows, so row 2
    // repeats row 0.
    fill_buffer({0xF0, 0xCC, 0xAA, 0x00, 0x00, 0xFF}, bitmap);
    EXPECT_EQ(lio(0xA7, {3, 0, 12, 2}, {7, 2, 2, 0, 0, 6, 0x00, 0x50, 0x00, 0x10}), 0);
    EXPECT_EQ(pixels(0, 0, 14), "...1624.73516.");
    EXPECT_EQ(pixels(0, 1, 14), "...4444444444.");
    EXPECT_EQ(pixels(0, 2, 14), pixels(0, 0, 14));
}

TEST_F(graphics_library, put_combines_a_bitmap_with_the_screen) {
    fill_buffer({4, 0, 1, 0, 0xCF}, bitmap);  // two dots of the foreground, 6, and two of the background, 5
    // Worked out over a screen of 3 with colours 6 and 5: copy gives 6 and 5, inverted copy 1 and
    // 2, OR 7 and 7, AND 2 and 1, XOR 5 and 6. The outer 3s are neighbours that must stay
    // untouched.
    const char* const results[] = {"366553", "311223", "377773", "322113", "355663"};
    for (uint8_t operation = 0; operation < 5; ++operation) {
        lio(0xA7, {0, 0, 20, 0}, {3, 0, 0});
        EXPECT_EQ(lio(0xAC, {6, 0, bitmap, guest_segment, 5}, {operation, 1, 6, 5}), 0);
        EXPECT_EQ(pixels(5, 0, 6), results[operation]);
    }
}

TEST_F(graphics_library, characters_come_from_the_font_or_from_the_librarys_own_rom) {
    const std::pair<int, const uint8_t*> cases[] = {
        {'A', &fontrom_image[font::kanji(0x09, 'A')]},
        {0xB1, &fontrom_image[font::kanji(0x0A, 0x31)]},
        {0xE9, &fontrom_image[font::ank_8x16 + 0xE9 * 16]},
        {'|', &machine_memory[0xF99A0]},
    };
    for (const auto& [code, glyph] : cases) {
        EXPECT_EQ(lio(0xAD, {8, 0, code}, {0, 0}), 0);
        // Without this check a blank glyph would match a blank plane.
        EXPECT_GT(lit_pixels(), 0) << code;
        for (unsigned y = 0; y < 16; ++y)
            EXPECT_EQ(machine_memory[mem::plane_r + 80 * y + 1], glyph[y]) << code;
    }
}

TEST_F(graphics_library, the_screen_mode_chooses_plane_half_and_page) {
    const struct {
        uint8_t mode, area;
        uint32_t address;
    } cases[] = {
        {0, 1, mem::plane_b + 16000},
        {1, 4, mem::plane_r + 16000},
        {2, 2, mem::plane_g},
        {2, 4, mem::plane_r + mem::second_bank},
    };
    for (const auto& [mode, area, address] : cases) {
        ASSERT_EQ(lio(0xA1, {}, {mode, 0, area, 0xFF}), 0);
        lio(0xA6, {0, 0}, {1});
        lio(0xA7, {6, 0, 7, 0}, {1, 0, 0});
        // The dot at x = 0 sets bit 7 and the line from 6 to 7 sets bits 1 and 0, together 83h. An
        // offset of 16000 is 200 rows of 80 bytes, the lower half of a plane.
        EXPECT_EQ(machine_memory[address], 0x83) << int(mode);
        lio(0xAF, {7, 0});
        EXPECT_EQ(guest::al, 1);
    }
}

TEST_F(graphics_library, sixteen_colours_bring_the_fourth_plane_and_the_analog_palette) {
    EXPECT_EQ(lio(0xA4, {}, {12, 0x12, 0x03}), 5);
    EXPECT_EQ(lio(0xA3, {}, {0, 0xFF, 0xFF, 12, 2}), 0);
    EXPECT_EQ(lio(0xA4, {}, {12, 0x12, 0x03}), 0);
    // The nibbles of 12h and 03h are spread over the fields: low nibble of the first byte, low
    // nibble of the second, high nibble of the first.
    EXPECT_EQ(gdc.analog_palette[12], (analog_colour{2, 3, 1, 0}));
    // Colour FFh stands for the current foreground, which the A3h call set to 12, hence the two
    // Cs.
    lio(0xA7, {0, 0, 1, 0}, {0xFF, 0, 0});
    lio(0xA6, {2, 0}, {9});
    EXPECT_EQ(pixels(0, 0, 4), "CC9.");
}

TEST_F(graphics_library, refuses_what_does_not_fit) {
    EXPECT_EQ(lio(0xA1, {}, {4, 0, 0, 1}), 5);
    EXPECT_EQ(lio(0xA1, {}, {3, 0, 2, 1}), 5);
    EXPECT_EQ(lio(0xA2, {10, 10, 10, 20}), 5);
    EXPECT_EQ(lio(0xA7, {0, 0, 9, 9}, {8, 0, 0}), 5);
    // Nine dots need two bytes a row; two rows in three planes plus the four-byte header make 16,
    // and the length given is one less.
    EXPECT_EQ(lio(0xAB, {0, 0, 8, 1, bitmap, guest_segment, 4 + 2 * 2 * 3 - 1}), 5);
    EXPECT_EQ(lio(0xAB, {633, 0, 640, 0, bitmap, guest_segment, 100}), 5);
    // The refused reads must not have written even the header.
    EXPECT_EQ(buffer_bytes(4, bitmap), byte_vector(4));
    // A character 16 rows high at y = 385 would end on row 400, one past the last.
    EXPECT_EQ(lio(0xAD, {0, 385, 'A'}, {0, 0}), 5);
}

TEST_F(graphics_library, a_call_lasts_until_its_drawing_would_be_done) {
    const uint32_t started = cpu_clock_now();
    lio(0xA5, {});
    EXPECT_FALSE(event_is_pending(event_id::gdc_drawing));
    // Three planes of 256,000 dots at 0.72 microseconds each come to about 0.55 s, which has to
    // pass before the call returns.
    EXPECT_NEAR(double(cpu_clock_now() - started) / pccore_config.cpu_clock_hz, 3 * 640 * 400 * 0.72e-6,
                0.05);
}

TEST_F(graphics_library, survives_any_work_record_and_any_parameters) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        byte_vector work = noise_bytes(24, seed), parameters = noise_bytes(24, ~seed);
        // Points on the screen and a view that covers it, most of the time.
        if (seed % 4 != 0) std::ranges::copy(std::array{0, 0x80, 0, 0x80, 0xFF, 0x7F, 0xFF, 0x7F}, &work[14]);
        // For two seeds in three the high bytes of the first four words are cleared, which keeps
        // them within 0 to 255; the rest stay random. As 3, 4 and 17 share no factor, 400 seeds
        // take each of the 17 entries through all combinations of these choices.
        for (const unsigned index : {1, 3, 5, 7}) parameters[index] &= seed % 3 ? 0x00 : 0xFF;
        for (const unsigned index : {8, 9}) parameters[index] &= 0x03;
        fill_buffer(work, 0x620);
        fill_buffer(parameters);
        begin_call(0, {.bx = buffer});
        bios_trap(0xF9950 + 4 * (seed % 17));
        // Drops the drawing event, so that one seed's pending work does not carry over into the
        // next.
        event_cancel(event_id::gdc_drawing);
    }
}

}  // namespace
