// Where the picture goes, and how windows keep together.
#include <gtest/gtest.h>

#include "frontend/logic/screen_geometry.h"
#include "frontend/logic/wingroup.h"

namespace {

constexpr extent border{1, 1};
constexpr rect work_area = rect_at({0, 0}, {1600, 1000});
// Its right edge is at 1040 and its bottom at 700, which the snapping distances below are measured
// from.
constexpr rect main_frame = rect_at({400, 300}, {640, 400});
constexpr extent small{200, 100};

// A small window dragged near the main one, by steps that each start from where the last one left it.
class drag {
public:
    explicit drag(point start) : frame_(rect_at(start, small)) {}

    point by(point step) {
        frame_ = rect_moved(frame_, step);
        wingroup_snap_frame(group_, frame_);
        return origin_of(frame_);
    }

private:
    // Kept from step to step because it remembers the distance that a snap has held back; the
    // frame alone shows just the snapped place.
    wingroup group_ = wingroup_build(work_area, {}, {{nullptr, main_frame}});
    rect frame_;
};

}  // namespace

TEST(screen_geometry, the_extend_column_needs_a_border_and_the_plain_scale) {
    const screen_geometry plain = screen_layout({}, {{640, 200}}, border);
    // One more column than the picture has. It goes to x = 0, in the border, so the picture itself
    // still starts at 1.
    EXPECT_EQ(plain.source, rect_at({}, {641, 200}));
    EXPECT_EQ(plain.destination, rect_at({0, 1}, {641, 200}));

    EXPECT_EQ(screen_layout({}, {}, {0, 1}).source, rect_at({}, {640, 400}));
    // The scale is in eighths: 640 * 12 / 8 = 960 and 400 * 12 / 8 = 600. The extra column is
    // gone.
    EXPECT_EQ(screen_layout({}, {.scale = 12}, border).destination, rect_at({1, 1}, {960, 600}));

    const screen_canvas low_screen{.full_screen = true, .limit = {640, 400}};
    // Centred across, (640 - 320) / 2 = 160, while the height of 480 is cut to the limit of 400.
    EXPECT_EQ(screen_layout(low_screen, {{320, 480}}, border).destination, rect_at({160, 0}, {320, 400}));
}

TEST(screen_geometry, a_turned_picture_fills_its_source_and_lands_inside_the_border) {
    for (const screen_rotation rotation :
         {screen_rotation::none, screen_rotation::left, screen_rotation::right}) {
        const screen_canvas canvas{.rotation = rotation};
        const screen_geometry geometry = screen_layout(canvas, {{800, 600}}, border);
        const extent size = canvas.surface_size();
        ASSERT_EQ(geometry.source, rect_at({}, size));

        std::vector<uint8_t> pixels(size.x * size.y);
        const screen_surface surface = screen_surface_at(pixels.data(), size.x, 8, rotation, geometry);
        for (int y = 0; y < surface.height; ++y) {
            // Runs up to the width inclusive: x = 0 is the extra column and the picture's own
            // pixels are 1 to width.
            for (int x = 0; x <= surface.width; ++x)
                surface.first_pixel[x * surface.x_step + y * surface.y_step] = x == 0 ? 'e' : 'p';
        }

        const rect picture = rect_at(border, geometry.shown);
        const auto holds = [](interval range, int at) { return at >= range.start && at < range.end; };
        for (int i = 0; i < std::ssize(pixels); ++i) {
            const bool inside = holds(picture.x, geometry.destination.x.start + i % size.x) &&
                                holds(picture.y, geometry.destination.y.start + i / size.x);
            // The buffer starts as zeros, so a pixel that the steps fail to reach is neither
            // letter and fails as well.
            ASSERT_EQ(pixels[i], inside ? 'p' : 'e') << static_cast<int>(rotation) << " at " << i;
        }
    }
}

TEST(screen_geometry, resizing_goes_by_the_dragged_sides) {
    using enum dragged_side;
    // A frame is a fixed part plus a multiple of the step: 10 + 80n wide and 50 + 50n high.
    const resize_steps steps{{10, 50}, {80, 50}};
    rect frame = rect_at({100, 100}, {10 + 800 - 12, 450});
    // The width of 798 is nearest to n = 10, which gives 810. The height was not dragged and
    // follows to 550.
    EXPECT_EQ(resize_snap(steps, {end, neither}, frame), 10);
    EXPECT_EQ(frame, rect_at({100, 100}, {810, 550}));

    frame = rect_at({0, 0}, {5000, 20});
    // The height has no room for even one step, and n stops at 1. With the start sides dragged,
    // the far corner stays at 5000, 20, so the origin becomes 5000 - 90 and 20 - 100.
    EXPECT_EQ(resize_snap(steps, {start, start}, frame), 1);
    EXPECT_EQ(frame, rect_at({4910, -80}, {90, 100}));

    // A step of zero leaves nothing to divide by; the result is then 16.
    EXPECT_EQ(resize_snap({{10, 50}, {0, 0}}, {end, end}, frame), 16);
}

TEST(screen_geometry, colours_are_packed_for_the_hosts_masks) {
    // Low bits are cut off, not rounded: green 84h is 10000100b, which gives 100001 in six bits
    // and 10000 in five.
    EXPECT_EQ(pack_colour(0xFF8447, {0xF800, 0x07E0, 0x001F}), 0b11111'100001'01000);
    EXPECT_EQ(pack_colour(0xFF8447, {0x7C00, 0x03E0, 0x001F}), 0b11111'10000'01000);
}

TEST(wingroup, snaps_at_11_pixels_and_breaks_free_at_16) {
    // 1052 is 12 away from the edge at 1040 and stays. Next, 11 from the left and a bottom at 989
    // both snap to the work area; then 1051, 311 snaps beside the main window and lines up with
    // its top.
    EXPECT_EQ(drag({1052, 400}).by({}), (point{1052, 400}));
    EXPECT_EQ(drag({11, 889}).by({}), (point{0, 900}));
    EXPECT_EQ(drag({1051, 311}).by({}), (point{1040, 300}));

    drag window({1040, 400});
    window.by({});
    EXPECT_EQ(window.by({15, 0}), (point{1040, 400}));
    // The 15 that were held back count: 15 + 1 = 16 breaks free, and the window appears where the
    // pointer has taken it, at 1056.
    EXPECT_EQ(window.by({1, 0}), (point{1056, 400}));

    drag sliding({1045, 400});
    sliding.by({});
    // At y = 150 the window ends at 250, above the main one, so the snap to 1040 ends and its own
    // x of 1045 returns.
    EXPECT_EQ(sliding.by({0, -250}), (point{1045, 150}));
}

TEST(wingroup, chains_of_windows_follow_and_meet_the_work_area_first) {
    const rect beside = rect_at({1040, 300}, small);
    const rect below_that = rect_at({1040, 400}, {150, 50});
    const rect apart = rect_at({20, 20}, small);
    wingroup group = wingroup_build(
        work_area, placed_window{nullptr, main_frame},
        {{nullptr, apart}, {nullptr, rect_at({1100, 450}, small)}, {nullptr, beside}, {nullptr, below_that}});

    // The chain reaches to 1300, the right edge of the window at 1100. Moved by 295 that is 1595,
    // 5 short of the work area's edge, so the whole drag becomes 300.
    rect dragged = rect_moved(main_frame, {295, 0});
    wingroup_snap_frame(group, dragged);
    EXPECT_EQ(origin_of(dragged), (point{700, 300}));

    // The smaller main frame ends at 720, where the first window now attaches; the next ones go
    // below it at 350 + 100 = 450 and 450 + 50 = 500. The entries are in order of attachment, with
    // the separate window last and unmoved.
    wingroup_follow(group, rect_at({400, 350}, {320, 200}));
    EXPECT_EQ(origin_of(group.entries[0].window.frame), (point{720, 350}));
    EXPECT_EQ(origin_of(group.entries[1].window.frame), (point{720, 450}));
    EXPECT_EQ(group.entries[2].window.frame.y.start, 500);
    EXPECT_EQ(group.entries[3].window.frame, apart);
}

TEST(wingroup, windows_are_kept_in_sight) {
    constexpr extent screen{1600, 1040};
    EXPECT_EQ(origin_of(keep_on_screen(rect_at({1500, -5}, small), work_area, screen)), (point{1400, 0}));
    // Wider than the screen, so it is centred: (1600 - 1700) / 2 = -50. The height of 1020 exceeds
    // the work area but fits the screen's 1040, and the top goes to 0.
    EXPECT_EQ(origin_of(keep_on_screen(rect_at({50, 50}, {1700, 1020}), work_area, screen)), (point{-50, 0}));

    // The frame touches the right edge at 1600, so a replacement 50 wide is put at 1550 to touch
    // it still.
    const auto edges = edges_touched(rect_at({1400, 500}, small), work_area);
    EXPECT_EQ(origin_of(attach_frame(rect_at({1400, 500}, {50, 50}), edges, work_area)), (point{1550, 500}));
}
