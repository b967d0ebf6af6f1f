// The host's keyboard and mouse as the guest gets them.
#include "tests/windows/rig/program_test.h"

using input = program_test;
INSTANTIATE_TEST_SUITE_P(, input, both_programs, program_label);

TEST_P(input, keys_reach_the_guest) {
    ASSERT_TRUE(boot_panel("F12_COPY=1"));
    // Each key of the host stands beside the code that the guest must log when it goes down.
    const std::pair<WORD, int> keys[] = {
        {'A', 0x1D},      {'0', 0x0A},    {VK_RETURN, 0x1C}, {VK_ESCAPE, 0x00}, {VK_LEFT, 0x3B},
        {VK_PRIOR, 0x36}, {VK_F10, 0x6B}, {VK_MENU, 0x73},   {VK_SHIFT, 0x70},  {VK_F12, 0x61},
    };
    std::vector<int> expected = panel.keys;
    for (const auto& [key, code] : keys) {
        type_keys({key});
        // A release is the same code with bit 7 set, so 'A' adds 0x1D and 0x9D. The list grows
        // with the guest's log, and a stray code from an earlier key fails the next comparison
        // too.
        expected.insert(expected.end(), {code, code | 0x80});
        (void)await_panel([&](const panel_readings& now) { return now.keys == expected; });
        ASSERT_EQ(panel.keys, expected);
    }
}

TEST_P(input, the_captured_mouse_moves_the_guests_and_lets_go_of_its_buttons) {
    constexpr uint8_t both_up = 0xA0;
    constexpr uint8_t left_down = 0x20;
    ASSERT_TRUE(boot_panel());
    const rect frame = frame_of(window);
    const point centre{(frame.x.start + frame.x.end) / 2, (frame.y.start + frame.y.end) / 2};

    type_keys({VK_F12, 'A'});
    // F12 itself leaves no codes here. The two are the press and release of 'A', and as it was
    // typed after F12, they show that F12 has been dealt with.
    ASSERT_TRUE(await_panel([](const panel_readings& now) { return now.keys.size() == 2; }));
    ASSERT_EQ(settled(cursor_position, centre), centre);

    // Wine loses a motion that comes just as the cursor is put back, so this may take several tries.
    const auto move_and_measure = [&] {
        const panel_readings before = panel;
        move_real_mouse({41, -20});
        (void)await_panel([&](const panel_readings& now) { return now.frames > before.frames + 50; });
        return point{panel.mouse.x - before.mouse.x, panel.mouse.y - before.mouse.y};
    };
    // The guest gets half the distance, without the remainder: 41 becomes 20 and -20 becomes -10.
    EXPECT_EQ(settled(move_and_measure, point{20, -10}), (point{20, -10}));

    mouse_buttons(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(await_panel([](const panel_readings& now) { return now.mouse_buttons == left_down; }));
    // The host's left button is still down at this point, so the guest can see it come up only
    // because the capture ends.
    type_keys({VK_F12});
    EXPECT_TRUE(await_panel([](const panel_readings& now) { return now.mouse_buttons == both_up; }));
}
