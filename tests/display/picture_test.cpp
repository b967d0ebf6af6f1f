/*
 * Compares the drawn surface with what was put into text and graphics memory, through scrolling,
 * line doubling, palettes, colour modes, depths and rotations. A test changes memory or ports,
 * runs frames so that the picture is converted, and reads pixels back as letters, where a dot is
 * black and a question mark is a fresh surface not yet painted. Beyond single pictures, partial
 * redraws are held against full ones after random changes, and altered state files are fed to the
 * loader.
 */
#include <random>

#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc_palette.h"
#include "display/render/frame.h"
#include "display/render/palette.h"
#include "machine/core/event.h"
#include "machine/system/statefile.h"
#include "tests/display/display_test.h"

namespace {

using picture = display_test;

constexpr uint8_t green_block = 0x85;  // reversed
constexpr uint8_t blank = ' ';

TEST_F(picture, pages_flip_and_a_frame_without_changes_converts_nothing) {
    start();
    put_dots(0, 0xC0, 2);
    ioport_out8(0xA6, 1);
    put_dots(0, 0x03, 5);
    run_frames(1);
    EXPECT_EQ(pixels(0, 0, 8), "RR......");

    const unsigned presents = screen.presents;
    put_dots(0, 0x30, 5);
    run_frames(100);
    EXPECT_EQ(screen.presents, presents);

    ioport_out8(0xA4, 1);
    screen.lost = true;
    run_frames(1);
    screen.lost = false;
    put_dots(8000, 0x80, 1);
    run_frames(1);
    EXPECT_EQ(pixels(0, 0, 8), "..CC....") << "what a lost surface missed comes with the next change";

    screen.create();
    put_dots(80, 0x80, 1);
    run_frames(1);
    EXPECT_EQ(pixels(0, 0, 2) + pixels(0, 1, 2) + pixels(0, 2, 2), "??B.??")
        << "only the changed line is converted";
}

TEST_F(picture, graphics_scroll_areas_wrap_and_split) {
    start();
    put_dots(0, 0xFF, 1);
    put_dots(0x7FFE, 0xFF, 2);
    put_dots(80, 0xFF, 4);
    gdc_command(slave_port, 0x70, {0xFF, 0x3F, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x40});
    run_frames(1);
    EXPECT_EQ(pixels(7, 0, 10), "R........B");
    EXPECT_EQ(pixels(0, 10, 1) + pixels(0, 11, 1) + pixels(0, 12, 1), "B.G")
        << "an image area has half the pitch";
}

TEST_F(picture, odd_lines_of_200_are_black_or_dimmed_and_15_khz_doubles_every_line) {
    const auto draw_scene = [&] {
        power_on();
        load_code(byte_vector{0xF4});
        gdc_command(slave_port, 0x0D);
        put_dots(80, 0x80, 6);
        run_frames(1);
        return std::array{screen.pixel(0, 1), screen.pixel(0, 2), screen.pixel(0, 3)};
    };
    using testing::ElementsAre;
    EXPECT_THAT(draw_scene(), ElementsAre(rgb::black, rgb::yellow, rgb::black));

    machine_config.skipline = true;
    EXPECT_THAT(draw_scene(), ElementsAre(rgb::black, rgb::yellow, 0x404000));
    machine_config.skplight = 1000;
    // The dimmed levels come from skplight and have to be made again when it changes; 1000 brings
    // them up to the full colour.
    palette_make_levels();
    EXPECT_THAT(draw_scene(), ElementsAre(rgb::black, rgb::yellow, rgb::yellow));

    machine_config.skipline = false;
    dip::standard_display.set_off(true);
    EXPECT_THAT(draw_scene(), ElementsAre(rgb::black, rgb::yellow, rgb::yellow));
    screen.create();
    ioport_out8(0x68, 0x0E);
    run_frames(1);
    EXPECT_EQ(pixels(0, 398, 1) + pixels(0, 399, 1), "..") << "a blank picture is doubled too";
}

TEST_F(picture, palettes_digital_analog_and_lcd) {
    start();
    put_dots(0, 0x80, 7);
    // The low half of port A8h belongs to colour 7, so 0x31 turns it into colour 1, blue.
    ioport_out8(0xA8, 0x31);
    ioport_out8(0x6A, 0x69);  // joined pages are no colour mode
    run_frames(1);
    EXPECT_EQ(screen.pixel(0, 0), rgb::blue);

    use_16_colours();
    put_dots(0, 0x80, 13);
    // Only the low four bits count for the colour: 0xFC gives 12, and 12 and 3 widen to 0xCC and
    // 0x33. The register keeps the whole byte where it can be read back.
    set_palette(13, 0xFC, 12, 3);
    run_frames(1);
    EXPECT_EQ(screen.pixel(0, 0), 0xCCCC33u);
    EXPECT_EQ(ioport_in8(0xAC), is_pc9821 ? 0xFC : 0xFF);

    machine_config.LCD_MODE = lcd_mode_on | lcd_mode_reversed;
    // The colour is 14 steps of 0x010203; reversed, step 12 leaves 14 - 12 = 2 of them.
    machine_config.FG_COLOR = 14 * 0x010203;
    palette_make_lcd_gradient();
    vdraw_redraw_all();
    EXPECT_EQ(screen.pixel(0, 0), 2 * 0x010203u) << "step 12 of 14";
}

TEST_F(picture, monochrome_graphics_take_the_colour_of_their_text_cell) {
    machine_config.Real_Pal = true;
    start();
    use_16_colours();
    ioport_out8(0x68, 0x03);
    put_text(0, blank, 0x21);
    put_text(1, blank, 0xC1);
    put_dots(0, 0x0F, 4 + 8);
    put_dots(1, 0xF0, 2);
    run_frames(1);
    EXPECT_EQ(pixels(0, 0, 16), "....BBBB........");
    // The palette decides which dots light: colour 2 stays dark until its entry gets a green of 8,
    // and then shows in the yellow of cell 1.
    set_palette(2, 0, 8, 0);
    run_frames(1);
    EXPECT_EQ(pixels(0, 0, 16), "....BBBBYYYY....");
}

TEST_F(picture, the_last_pixel_of_480_lines_in_256_colours) {
    if (!is_pc9821) GTEST_SKIP();
    start();
    use_256_colours();
    out_bytes(0x6A, {0x69});
    ioport_out8(0x9A8, 1);
    // Both units get the same timing. The last two bytes hold the number of lines, with the low
    // two bits of 0x95 as its high part: 224 + 256 = 480.
    for (const uint16_t port : {master_port, slave_port})
        gdc_command(port, 0x0F, {0x10, 0x4E, 0x4B, 0x0C, 0x03, 0x06, 0xE0, 0x95});
    run_frames(1);

    // Address 0xF00000 has bit 20 set, so the linear window is out of reach while A20 is masked.
    cpu_set_a20(true);
    phys_write8(0xF00000 + 640 * 480 - 1, 200);
    set_palette(200, 0x12, 0x34, 0x56);
    put_text(0, blank, green_block);
    run_frames(1);
    EXPECT_EQ(gdc.line_rate, 31575u);
    EXPECT_EQ(screen.height, 480);
    EXPECT_EQ(screen.pixel(639, 479), 0x123456u);
    EXPECT_EQ(pixels(638, 479, 1) + pixels(7, 0, 2), ".G.");
}

TEST_F(picture, a_guest_splits_the_palette_in_mid_frame) {
    machine_config.Real_Pal = true;
    start();
    load_guest("display/palette_split");
    run_frames(4);
    // The exact line of the change is left open between 198 and 212.
    EXPECT_EQ(pixels(0, 0, 1) + pixels(0, 198, 1) + pixels(0, 212, 1) + pixels(0, 399, 1), "BBRR");
}

TEST_F(picture, palette_changes_that_split_nothing_still_reach_the_screen) {
    machine_config.Real_Pal = true;
    start();
    use_16_colours();
    run_frames(1);
    const auto change_in_next_frame = [](uint32_t clocks, event_callback change) {
        // The change runs inside the first of the two frames, and the second has to show it from
        // top to bottom.
        event_schedule(event_id::s98_log, clocks, change, event_from::now);
        run_frames(2);
        return pixels(0, 0, 1) + pixels(0, 399, 1);
    };
    // Only 100 clocks of the display period are left here, less than one line, so the picture is
    // not split.
    EXPECT_EQ(change_in_next_frame(gdc.display_clocks - 100, [] { set_palette(0, 15, 0, 0); }), "RR");
    EXPECT_EQ(change_in_next_frame(gdc.display_clocks / 2, [] { set_palette(0, 0, 15, 0); }), "GG");
    EXPECT_EQ(change_in_next_frame(gdc.display_clocks / 2, gdc_palette_defaults), "..");
}

TEST_F(picture, every_depth_and_rotation_shows_the_same_and_stays_inside_the_surface) {
    start();
    put_text(0, blank, green_block);
    put_dots(1, 0xA0, 1);
    put_dots(80 * 400 - 1, 0x01, 2);
    run_frames(1);
    for (const bool extend : {false, true}) {
        for (const int depth : {8, 16, 24, 32}) {
            for (const screen_turn turn : {screen_turn::none, screen_turn::left, screen_turn::right}) {
                SCOPED_TRACE(testing::Message()
                             << depth << " bits, turn " << int(turn) << ", extend " << extend);
                screen.create(depth, turn, extend);
                vdraw_redraw_all();
                // An extended surface has one more column on the left. Text begins in it, one dot
                // before the graphics, so the row is read from x = -1.
                EXPECT_EQ(pixels(-extend, 0, 12), extend ? "GGGGGGGG.B.B" : "GGGGGGGGB.B.");
                EXPECT_EQ(pixels(638, 399, 2), ".R");
                EXPECT_TRUE(screen.guard_is_intact());
            }
        }
    }
}

// Whatever the guest does, drawing only what has changed must give the picture that drawing everything gives.
TEST_F(picture, no_change_leaves_a_stale_picture) {
    // The generator starts from its fixed default seed, so a step that fails does so again at the
    // same number.
    std::mt19937 random;
    const auto any = [&](std::initializer_list<uint8_t> values) {
        return values.begin()[random() % values.size()];
    };
    const auto byte = [&] { return uint8_t(random()); };
    const auto change_something = [&] {
        const uint16_t unit = any({master_port, slave_port});
        switch (random() % 10) {
        case 0: return ioport_out8(0x68, random() % 12);
        case 1: return ioport_out8(0x6A, any({0, 1, 0x20, 0x21, 0x68, 0x69, 0x40, 0x41, 0x82, 0x83, 0x85}));
        case 2: return ioport_out8(any({0x6E, 0xA4, 0xA6}), random() % 2);
        case 3: return ioport_out8(any({0x70, 0x72, 0x74, 0x76, 0x78, 0x7A, 0xA8, 0xAA, 0xAA, 0xAC}), byte());
        case 4: return gdc_command(unit, any({0x47, 0x49, 0x4B}), {byte(), byte(), byte()});
        case 5: return gdc_command(unit, 0x70 + random() % 16, {byte()});
        case 6:
            // Clearing the low two bits of the last byte keeps the number of lines below 256.
            return gdc_command(unit, 0x0F,
                               {0, any({0x26, 0x4E}), 7, 0x25, 7, 7, byte(), uint8_t(byte() & 0xFC)});
        case 7: return put_text(random() % 400, random(), byte());
        default: return phys_write16(mem::plane_b + random() % 4000, random());
        }
    };
    const auto draw = [] {
        // Both pictures of a step must fall in the same blink phase, or a blinking cell would pass
        // for a stale one.
        text_blink_state.frames = 0;
        pccore_draw_frame();
    };

    screen.create(32, screen_turn::none, true);
    start();
    out_bytes(0x6A, {0x07});
    for (const byte_span memory :
         {memory_range(mem::text_codes, 0x3F00), memory_range(mem::plane_b, 0x18000), byte_span(vram256)})
        std::ranges::copy(noise_bytes(memory.size()), memory.begin());
    run_frames(1);
    byte_vector changes_only;
    for (int step = 0; step < 400; ++step) {
        change_something();
        draw();
        changes_only = screen.memory;
        // The full redraw also ends the step, so a difference belongs to the one change just made.
        display_refresh();
        draw();
        ASSERT_TRUE(changes_only == screen.memory) << "step " << step;
    }
}

TEST_F(picture, a_state_file_with_an_index_out_of_range_is_refused) {
    start();
    run_frames(1);
    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
    const byte_vector saved = read_file(folder.path("state"));
    const auto sections = *statefile_split(saved);
    const struct {
        const char* section;
        size_t offset;
        // It is stored low byte first and can alter two fields at once: 0x0237 at 650 puts 0x37
        // into the position and 2 into the count.
        uint16_t value;
    } cases[] = {
        {"GDC1", 320, 33},        // FIFO count
        {"GDC1", 650, 0x0237},    // parameter position and count
        {"GDC1", 672, 256},       // palette index
        {"GDC2", 0, 0x0200},      // page shown
        {"CRTC", 0, 4},           // tile index
        {"CRTC2", 0, 32},         // PL
        {"EGC", 48, 6},           // shifter variant
        {"EGC", 64, 544},         // input position
        {"EGC", 78, 0x8000},      // output position
        {"EGC", 86, 64},          // shift count
        {"CGROM", 2, 1},          // code
        {"CGROM", 6, 0x7000},     // half
        {"CGROM", 8, 32},         // line
        {"CGWINDOW", 6, 9},       // right offset
        {"VRAMCTRL", 6, 0x8000},  // wait
        {"PALEVENT", 74, 0},      // count
    };
    for (const auto& each : cases) {
        byte_vector altered = saved;
        const byte_view data = std::ranges::find(sections, each.section, &statefile_section::name)->data;
        // The sections are views into saved, so the pointer difference is the offset in the file,
        // and it holds for the copy too.
        write_le<uint16_t>(altered, data.data() - saved.data() + each.offset, each.value);
        EXPECT_EQ(statefile_load(folder.write("altered", altered)), statefile_failed)
            << each.section << each.offset;
        ioport_out8(0xA1, 0x21);
        ioport_in8(0xA9);
    }
    // A count of 1 brings the first event into the check, so that its index is what gets refused.
    palette_event_list.count = 1;
    palette_event_list.events[0].index = 64;
    EXPECT_FALSE(palette_events_are_valid());
}

}  // namespace
