// The windows of the debug utility. What their rows say is tested without Windows.
#include "frontend/resources/debug_view.h"

#include "tests/windows/rig/program_test.h"

namespace {

// Drives the debug utility's windows from outside, by menu commands and mouse clicks, and judges
// them by their titles and painted pixels. A title holds the view's number and its state, so it
// serves to find a view and to tell whether it is locked.
class debug_views : public program_test {
protected:
    static std::string title(int number, const char* state = "Realtime") {
        return std::to_string(number) + "." + state + " - VKZ Debug Utility";
    }

    static void choose(HWND view, unsigned item) { SendMessageA(view, WM_COMMAND, item, 0); }
};
INSTANTIATE_TEST_SUITE_P(, debug_views, both_programs, program_label);

TEST_P(debug_views, eight_can_be_open_and_the_machine_runs_again_when_they_close) {
    ASSERT_TRUE(boot_panel("I286SAVE=true"));
    system_command(CMD_DEBUG_VIEW);
    const HWND first = await_window(title(1));
    ASSERT_TRUE(first);
    // The first view is already open, so seven of these commands open views 2 to 8 and the eighth
    // must open nothing.
    for (int i = 0; i < 8; ++i) choose(first, CMD_VIEW_NEW);
    EXPECT_TRUE(find_window(title(8)));
    EXPECT_FALSE(find_window(title(9)));

    choose(find_window(title(3)), CMD_VIEW_LOCK);
    choose(find_window(title(3, "Locked")), CMD_VIEW_CLOSE);
    EXPECT_FALSE(find_window(title(3, "Locked")));
    // Number 3 is free again, and the new view takes it rather than 9.
    choose(first, CMD_VIEW_NEW);
    EXPECT_TRUE(find_window(title(3)));

    choose(first, CMD_VIEW_CLOSE_ALL);
    EXPECT_FALSE(FindWindowA("VKZ-ViewWindow", nullptr));
    EXPECT_TRUE(
        await_panel([before = panel.frames](const panel_readings& now) { return now.frames > before + 60; }));
}

TEST_P(debug_views, a_view_paints_each_mode_and_follows_the_running_machine) {
    ASSERT_TRUE(boot_panel("I286SAVE=true\nWindposX=0\nWindposY=0"));
    system_command(CMD_DEBUG_VIEW);
    const HWND view = await_window(title(1));
    ASSERT_TRUE(view);
    MoveWindow(view, 660, 0, 560, 900, TRUE);

    screenshot shown;
    const auto await_other_text = [&] {
        // Each call starts from the last picture taken, so the text must change every time. The
        // background pixel and the count of white ones rule out a view that is blank or only
        // partly painted.
        return eventually([&, before = shown.pixels] {
            shown = capture(client_of(view));
            return shown.pixels != before && shown.at({500, 800}) == 0x000040 &&
                   std::ranges::count(shown.pixels, 0xFFFFFFu) > 100;
        });
    };
    for (const unsigned item : {CMD_VIEW_REGISTERS, CMD_VIEW_SOUND, CMD_VIEW_UNASSEMBLE, CMD_VIEW_MEMORY,
                                CMD_VIEW_SEGMENT, CMD_VIEW_SEG_TEXT, CMD_VIEW_SEG_CS}) {
        choose(view, item);
        ASSERT_TRUE(await_other_text()) << item;
        keep_picture(view);
    }

    // The guest counts frames in its own segment, but only while no view is the active window.
    click_at({300, 300});
    // No command is sent here, so three changed pictures show that the view refreshes by itself.
    for (int refresh = 0; refresh < 3; ++refresh) ASSERT_TRUE(await_other_text());
    EXPECT_TRUE(exit_program());
}

}  // namespace
