/*
 * Drives the graphics controller's figure drawing and checks the dots it leaves in the planes, and
 * the time it takes. draw_figure() sends pattern, mode, position and vector through the ports and
 * then starts the figure, so the start command has to come last. take_dots() reads plane B and
 * empties it, so figures pile up until it is called. Other tests call the drawing functions
 * directly to look at single words or at clocks.
 */
#include <cmath>
#include <set>

#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc_draw.h"
#include "machine/core/event.h"
#include "tests/display/display_test.h"

namespace {

using dot_set = std::set<std::pair<int, int>>;

struct drawing : display_test {
    drawing() {
        machine_config.GRCG_EGC = 3;
        start();
        use_16_colours();
    }

    // In plane B.
    static uint32_t address_of(int x, int y) { return 0x4000 + 40 * y + x / 16 + (x % 16 << 20); }

    static void move_to(int x, int y) {
        // 40 words make a line of 640 dots, and the dot within the word sits from bit 20 up. (100,
        // 50) gives 4000h + 2000 + 6 = 47D6h and dot 4, so D6h, 47h, 40h are sent.
        const uint32_t ead = address_of(x, y);
        gdc_command(slave_port, 0x49, {byte_at(ead, 0), byte_at(ead, 1), byte_at(ead, 2)});
    }

    static void send_vector(const gdc_vector& vectw) {
        ioport_out8(0xA2, 0x4C);
        for (const uint8_t byte : bytes_of(vectw)) ioport_out8(0xA0, byte);
    }

    static void draw_figure(int x, int y, const gdc_vector& vectw, uint16_t pattern, write_mode mode) {
        gdc_command(slave_port, 0x78, {low_byte(pattern), high_byte(pattern)});
        gdc_command(slave_port, 0x20 | uint8_t(mode));
        move_to(x, y);
        send_vector(vectw);
        gdc_command(slave_port, 0x6C);
    }

    // The dots of plane B, which is then cleared.
    static dot_set take_dots() {
        dot_set dots;
        for (int offset = 0; uint8_t & byte : memory_range(mem::plane_b, mem::plane_size)) {
            // The shift brings the next dot into bit 7 and leaves the byte at 0 in the end, which
            // is what clears the plane.
            for (int x = 0; byte != 0; ++x, byte <<= 1) {
                if (byte & 0x80) dots.insert({offset % 80 * 8 + x, offset / 80});
            }
            ++offset;
        }
        return dots;
    }

    static dot_set dots_of(int left, int top, std::initializer_list<std::string_view> art) {
        dot_set dots;
        for (const std::string_view line : art) {
            for (size_t x = 0; x < line.size(); ++x) {
                if (line[x] == '#') dots.insert({left + x, top});
            }
            ++top;
        }
        return dots;
    }
};

TEST_F(drawing, a_line_in_any_direction_keeps_within_half_a_dot_of_the_true_one) {
    for (const int dx : {-17, -5, 0, 5, 17}) {
        for (const int dy : {-17, -5, 0, 5, 17}) {
            gdc_vector vectw;
            gdcdraw_vector_params(vectw, 100, 50, 100 + dx, 50 + dy);
            draw_figure(100, 50, vectw, 0xFFFF, write_mode::replace);

            dot_set expected{{100, 50}};
            const int length = std::max(std::abs(dx), std::abs(dy));
            // One dot for each step along the longer axis. Lengths 5 and 17 are odd, so the other
            // axis never falls exactly halfway and ties do not matter. Length 0 skips the loop and
            // its division.
            for (double i = 1; i <= length; ++i)
                expected.insert({100 + std::lround(dx * i / length), 50 + std::lround(dy * i / length)});
            EXPECT_EQ(take_dots(), expected) << dx << ", " << dy;
        }
    }
}

TEST_F(drawing, eight_arcs_make_a_closed_circle) {
    constexpr int radius = 60;
    const std::pair<int, int> starts[] = {{-1, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}, {1, 0}};
    for (uint8_t octant = 0; const auto& [x, y] : starts) {
        // Each start is a point where the circle meets an axis, and serves two octants. dc is far
        // above the 43 or so steps of an octant, so the arcs must end at the diagonal by
        // themselves.
        draw_figure(200 + x * radius, 200 + y * radius,
                    {.type = uint8_t(figure::arc | octant++), .dc = 1000, .d = radius, .dm = 0}, 0xFFFF,
                    write_mode::set);
    }
    const dot_set dots = take_dots();
    EXPECT_NEAR(dots.size(), 8 * radius / std::sqrt(2), 8);
    for (const auto& [x, y] : dots) EXPECT_NEAR(std::hypot(x - 200, y - 200), radius, 0.8);
}

TEST_F(drawing, rectangles_patterns_and_characters) {
    // Under complement a dot drawn twice would vanish, so the whole frame shows that its corners
    // are drawn once.
    draw_figure(10, 10, {.type = figure::rectangle, .d = 2, .d2 = 4}, 0xFFFF, write_mode::complement);
    EXPECT_EQ(take_dots(), dots_of(10, 10, {"#####", "#...#", "#####"}));

    const gdc_vector rightwards{.type = figure::character | 2, .d = 16};
    draw_figure(10, 10, rightwards, 0x000D, write_mode::replace);
    EXPECT_EQ(take_dots(), dots_of(10, 10, {"#.##"}));
    draw_figure(10, 10, {.type = uint8_t(rightwards.type | figure::slanted), .d = 16}, 0xD000,
                write_mode::set);
    EXPECT_EQ(take_dots(), dots_of(10, 10, {"##.#"}));

    gdc_command(slave_port, 0x46, {0x01});
    gdc_command(slave_port, 0x78, {0, 0, 0, 0, 0, 0, 0x01, 0x06});
    // No move precedes this, so it starts at (10, 10) like the figure before, and its rows go up.
    // The last byte, 06h, comes first: its low bits 0, 1, 1 give "..####" with every dot doubled.
    // 01h follows above, and each line is slanted one dot further right.
    send_vector({.type = figure::character | figure::slanted | 2, .dc = 1, .d = 3});
    gdc_command(slave_port, 0x68);
    EXPECT_EQ(take_dots(), dots_of(10, 7, {"...##", "..##", "...####", "..####"}));
}

TEST_F(drawing, the_write_mode_decides_what_each_pattern_bit_does) {
    const std::pair<write_mode, uint8_t> cases[] = {{write_mode::replace, 0xAA},
                                                    {write_mode::complement, 0x5A},
                                                    {write_mode::clear, 0x50},
                                                    {write_mode::set, 0xFA}};
    for (const auto& [mode, expected] : cases) {
        phys_write8(mem::plane_b, 0xF0);
        // Bits go out lowest first, so 5555h over eight dots is AAh. On F0h that gives AAh, F0h ^
        // AAh = 5Ah, F0h & ~AAh = 50h and F0h | AAh = FAh.
        draw_figure(0, 0, {.type = figure::line | 2, .dc = 7, .d1 = 0}, 0x5555, mode);
        EXPECT_EQ(phys_read8(mem::plane_b), expected);
    }
}

TEST_F(drawing, nothing_is_written_outside_the_plane) {
    // Copied while plane B is empty, so once take_dots() has cleared it a difference means a stray
    // write elsewhere in memory.
    auto expected = std::make_unique<decltype(machine_memory)>(machine_memory);
    draw_figure(2, 2, {.type = figure::line | 5, .dc = 3000, .d1 = 6000}, 0xFFFF, write_mode::set);
    draw_figure(382, 409, {.type = figure::line | 2, .dc = 3000, .d1 = 0}, 0xFFFF, write_mode::set);
    draw_figure(639, 5, {.type = figure::line | 2, .dc = 3000, .d1 = 0}, 0xFFFF, write_mode::set);
    EXPECT_EQ(take_dots(), (dot_set{{0, 0}, {1, 1}, {2, 2}, {639, 5}, {382, 409}, {383, 409}}));
    EXPECT_TRUE(machine_memory == *expected);
}

TEST_F(drawing, dots_go_through_the_charger_and_the_egc) {
    const auto draw_dot = [] {
        // Dot 9 is bit 6 of the second byte, so 4000h in a little-endian word. The mode is clear,
        // yet dots appear, as the charger or the EGC decides what is stored.
        gdcdraw_line(address_of(9, 0), {.type = figure::line}, 0xFFFF, write_mode::clear);
        return load_planes<uint16_t>(0, 0);
    };
    out_bytes(0x7C, {0xCF});
    out_bytes(0x7E, {0xFF, 0x00, 0xFF, 0x00});
    EXPECT_EQ(draw_dot(), 0x0000'4000'0000'4000u);
    out_bytes(0x7C, {0x80});
    out_bytes(0x7E, {0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(draw_dot(), 0x4444'3333'2222'1111u);
    out_bytes(0x6A, {0x07, 0x05});
    ioport_out16(0x4A0, 0xFFF1);
    EXPECT_EQ(draw_dot(), 0x4000'4000'4000'1111u);
}

TEST_F(drawing, written_data_is_masked_and_wraps_inside_the_plane) {
    phys_write16(mem::plane_b, 0xFFFF);
    gdc_command(slave_port, 0x4A, {0xFF, 0x0F});
    // Word 7FFFh is the last of plane B, and dc = 1 makes two words, so the second goes to the
    // plane's start. The mask 0FFFh lets just the 5 of 35h through: FFFFh becomes F5FFh.
    gdc_command(slave_port, 0x49, {0xFF, 0x7F, 0x00});
    send_vector({.dc = 1});
    out_bytes(0xA2, {0x38});
    out_bytes(0xA0, {0x35, 0x77});
    EXPECT_EQ(phys_read16(mem::plane_r - 2), 0x0500);
    EXPECT_EQ(phys_read16(mem::plane_b), 0xF5FF);
    EXPECT_EQ(phys_read16(mem::plane_r), 0);
}

TEST_F(drawing, the_engine_is_busy_for_its_dots_and_long_times_saturate) {
    const gdc_vector long_line{.type = figure::line, .dc = 15624, .d1 = 0};
    gdcdraw_line(0, long_line, 0, write_mode::set);
    gdcdraw_line(0, long_line, 0, write_mode::set);
    pass_clocks(2 * 4 * (30 + 27648) - 1);
    EXPECT_TRUE(gdc.draw_busy);
    EXPECT_TRUE(ioport_in8(0xA0) & gdc_status_drawing);
    pass_clocks(1);
    EXPECT_FALSE(ioport_in8(0xA0) & gdc_status_drawing);

    for (int i = 0; i < 3; ++i) gdcdraw_set_busy(INT32_MAX);
    EXPECT_GT(event_clocks_until(event_id::gdc_drawing), INT32_MAX / 2);
}

TEST_F(drawing, a_program_that_is_far_ahead_of_the_engine_is_held_up) {
    const uint32_t start = cpu_clock_now();
    for (int i = 0; i < 2; ++i) gdcdraw_set_busy(6 * pccore_config.cpu_clock_hz);
    EXPECT_EQ(cpu_clock_now(), start);
    // The two calls above book 12 seconds without stopping the processor. This one, though tiny,
    // makes it wait for more than a frame.
    gdcdraw_set_busy(1);
    EXPECT_GT(cpu_clock_now() - start, gdc.display_clocks + gdc.retrace_clocks);
}

}  // namespace
