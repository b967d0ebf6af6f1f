// The picture in the window and on the full screen.
#include "support/strings.h"
#include "tests/windows/rig/program_test.h"

namespace {

constexpr uint32_t blue = 0x0000FF;
constexpr uint32_t red = 0xFF0000;
constexpr uint32_t green = 0x00FF00;
constexpr uint32_t white = 0xFFFFFF;

using corner_colours = std::array<uint32_t, 4>;  // top left, top right, bottom left, bottom right
// The colours are listed by place on the screen. A turn to the left brings the upright picture's
// top right, red, to the top left.
constexpr corner_colours upright{blue, red, green, white};
constexpr corner_colours turned_left{red, white, blue, green};
constexpr corner_colours turned_right{green, blue, white, red};

constexpr int unscaled_side = 16;

// Describes the first pixel in or around the corner squares of `picture` that is wrong. Everything else near
// them, a pixel of border included, is black. How a stretched square's inner edges are rounded is the host's
// affair.
std::string corner_fault(const screenshot& shot, const rect& picture, int side,
                         const corner_colours& colours) {
    // `inward` counts from the picture's edge. For a side of 24 this skips 23 and 24, the last
    // pixel of the square and the first beyond it; -1, the border, is still checked.
    const auto is_rounded = [&](int inward) { return side != unscaled_side && inward >= side - 1; };
    for (unsigned corner = 0; corner < colours.size(); ++corner) {
        for (int y = -1; y <= side; ++y) {
            for (int x = -1; x <= side; ++x) {
                // Bit 0 of the corner picks the right edge and bit 1 the bottom one. Counting
                // inward from there lets one pair of loops serve all four corners.
                const point where{corner & 1 ? picture.x.end - 1 - x : picture.x.start + x,
                                  corner & 2 ? picture.y.end - 1 - y : picture.y.start + y};
                // On the full screen the picture takes the whole width, so columns -1 and 640 do
                // not exist. Rows need no such check, as both callers leave room above and below.
                if (where.x < 0 || where.x >= shot.size.x || is_rounded(x) || is_rounded(y)) continue;
                const bool inside = x >= 0 && x < side && y >= 0 && y < side;
                // The top bits only, which a 16-bit screen keeps.
                if ((shot.at(where) ^ (inside ? colours[corner] : 0)) & 0xFFF8F8F8)
                    return str_format("%06X at %d, %d", shot.at(where), where.x, where.y);
            }
        }
    }
    return "";
}

class screen : public program_test {
protected:
    std::string window_fault(extent size, int side, const corner_colours& colours) {
        const auto look = [&]() -> std::string {
            const screenshot shot = client_picture();
            // The client area has a border of one pixel on each side: 642 x 402 for a picture of
            // 640 x 400.
            if (shot.size != extent{size.x + 2, size.y + 2})
                return str_format("client area of %d x %d", shot.size.x, shot.size.y);
            return corner_fault(shot, rect_at({1, 1}, size), side, colours);
        };
        // Gives the last fault when patience runs out, so that the failed assertion says what was
        // wrong.
        return settled(look, std::string());
    }

    std::string full_screen_fault() {
        const auto look = [&] {
            // The 400 lines stand in the middle of 480, with 40 black ones above and below.
            return corner_fault(capture(rect_at({}, {640, 480})), rect_at({0, 40}, {640, 400}), 16, upright);
        };
        return settled(look, std::string());
    }
};
INSTANTIATE_TEST_SUITE_P(, screen, both_programs, program_label);

}  // namespace

TEST_P(screen, is_scaled_and_turned) {
    ASSERT_TRUE(boot_panel());
    ASSERT_EQ(window_fault({640, 400}, 16, upright), "");
    command(CMD_ROTATE_LEFT);
    ASSERT_EQ(window_fault({400, 640}, 16, turned_left), "");
    // Straight from the left turn to the right one: the command sets the direction and does not
    // add to the last.
    command(CMD_ROTATE_RIGHT);
    ASSERT_EQ(window_fault({400, 640}, 16, turned_right), "");
    // Twelve eighths of the size: 400 x 640 becomes 600 x 960, and the corner squares grow from 16
    // to 24.
    system_command(CMD_SCALE + 12);
    ASSERT_EQ(window_fault({600, 960}, 24, turned_right), "");
    command(CMD_ROTATE_NONE);
    ASSERT_EQ(window_fault({960, 600}, 24, upright), "");

    // A double click takes the menu bar away, the next the caption; the picture stays as it is.
    for (int click = 0; click < 2; ++click) SendMessageA(window, WM_LBUTTONDBLCLK, 0, 0);
    // The double clicks were sent, not posted, so they have been handled by now and the style
    // needs no waiting.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_EQ(window_fault({960, 600}, 24, upright), "");
}

TEST_P(screen, comes_back_from_full_screen_with_its_place_size_and_scale) {
    ASSERT_TRUE(boot_panel("WindposX=200\nWindposY=100"));
    system_command(CMD_SCALE + 12);
    ASSERT_EQ(window_fault({960, 600}, 24, upright), "");
    // Taken after the scaling has settled, as this is the frame that has to come back.
    const rect frame = frame_of(window);

    key_down(VK_MENU);
    type_keys({VK_RETURN});
    key_up(VK_MENU);
    ASSERT_EQ(full_screen_fault(), "");

    command(CMD_WINDOW);
    ASSERT_EQ(window_fault({960, 600}, 24, upright), "");
    EXPECT_EQ(settled([&] { return frame_of(window); }, frame), frame);
}

TEST_P(screen, fills_the_screen_in_true_colour_when_its_depth_is_refused) {
    write_profile("fscrnbpp=12");
    write_boot_disk("windows/panel");
    // boot_panel passes the disk alone, so a start with /F is put together by hand. The wait is
    // for the picture itself, because read_panel reckons with the window's border.
    ASSERT_TRUE(start("/F a.d88"));
    EXPECT_EQ(full_screen_fault(), "");
    EXPECT_TRUE(exit_program());
}

TEST_P(screen, stays_in_its_window_on_a_plain_display_that_refuses_full_screen) {
    write_profile("WindposX=200\nWindposY=100");
    write_boot_disk("windows/panel");
    ASSERT_TRUE(start("/F a.d88"));
    ASSERT_EQ(window_fault({640, 400}, 16, upright), "");

    // Sent, so that the attempt is over before the next look. Had it been posted, the picture from
    // before it could pass.
    SendMessageA(window, WM_COMMAND, CMD_FULL_SCREEN, 0);
    ASSERT_EQ(window_fault({640, 400}, 16, upright), "");
    EXPECT_EQ(origin_of(frame_of(window)), (point{200, 100}));
    EXPECT_TRUE(exit_program());
}
