// The main window's menus and frame, and the profile's file, seen from inside the process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "frontend/desktop/placement.h"
#include "frontend/host/mousecap.h"
#include "frontend/logic/profile_main.h"
#include "frontend/main_window/commands.h"
#include "frontend/main_window/main_window.h"
#include "frontend/main_window/menus.h"
#include "frontend/profile.h"
#include "frontend/program.h"
#include "frontend/resources/commands.h"
#include "machine/core/host.h"
#include "tests/harness/files.h"
#include "tests/windows/rig/desktop.h"

namespace {

// Cleans up after each test what is global to the process: the window, its class and both
// configurations. The window has to go first, as a class cannot be unregistered while a window of
// it exists. Tests set the configuration before they create the window, since its menus are built
// from it.
class main_window_test : public testing::Test {
protected:
    ~main_window_test() override {
        DestroyWindow(main_window);
        UnregisterClassA(main_class_name().c_str(), resource_module);
        machine_config = {};
        frontend_config = {};
    }
};

std::vector<std::string> texts_of(HMENU menu) {
    std::vector<std::string> texts;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[128] = "";
        // A submenu's title has no command number, so the items are read by position.
        GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

// Those among `first` to `last` that the menu and its submenus have, with all the bits of `state`.
std::vector<unsigned> commands_in(HMENU menu, unsigned first, unsigned last, UINT state = 0) {
    std::vector<unsigned> found;
    for (unsigned command = first; command <= last; ++command) {
        const UINT flags = GetMenuState(menu, command, MF_BYCOMMAND);
        // GetMenuState looks into submenus as well and gives UINT_MAX for a command that is
        // nowhere. That value has all bits set, so it must be ruled out before the test for
        // `state`. The result is in the order of the numbers, whatever the order in the menu.
        if (flags != UINT_MAX && (flags & state) == state) found.push_back(command);
    }
    return found;
}

}  // namespace

using testing::ElementsAre;

TEST_F(main_window_test, every_command_has_its_item) {
    frontend_config.STATSAVE = frontend_config.I286SAVE = true;
    // One bit for each drive: 0b1101 has bits 0, 2 and 3, which gives the menus FDD1, FDD3 and
    // FDD4 below but no FDD2.
    machine_config.FDDRIVE = 0b1101;
    ASSERT_TRUE(main_window_create());
    const HMENU bar = GetMenu(main_window);
    EXPECT_THAT(texts_of(bar), ElementsAre("&Emulate", "S&tat", "FDD&1", "FDD&3", "FDD&4", "&HardDisk",
                                           "&Screen", "&Device", "&Other"));

    std::vector<unsigned> expected;
    // Both ends of a run are included, and the numbers between runs, such as 40008 and 40009, must
    // have no item. A command that is added or taken away needs a change here.
    const std::pair<unsigned, unsigned> runs[] = {
        {20100, 20109},
        {20150, 20159},
        {40001, 40007},
        {40010, 40017},
        {40022, 40029},
        {40039, 40055},
        {40057, is_pc9821 ? 40088 : 40086},
        {40089, 40095},
        {40097, 40108},
    };
    for (auto [command, last] : runs) {
        while (command <= last) expected.push_back(command++);
    }
    EXPECT_EQ(commands_in(bar, 20000, 41000), expected);
    EXPECT_EQ(commands_in(GetSystemMenu(main_window, FALSE), 20000, 20099).size(), is_pc9821 ? 16 : 15);
    EXPECT_THAT(commands_in(bar, 20000, 41000, MF_GRAYED), ElementsAre(CMD_HELP));
}

TEST_F(main_window_test, check_marks_follow_the_settings_while_the_bar_is_hidden_and_in_its_copy) {
    frontend_config.windtype = window_type::no_menu;
    machine_config.SNDboard = 0x10;
    ASSERT_TRUE(main_window_create());
    // The window has no bar now, but `window_get_menu` still gives the menu, and it is there that
    // the marks have to be kept up to date.
    ASSERT_EQ(GetMenu(main_window), nullptr);
    for (const unsigned command : {CMD_FRAME_HALF, CMD_DISP_VSYNC, CMD_ALT_F4, CMD_EXTMEM_7})
        menu_command(command);

    const owned_menu copy(CreatePopupMenu());
    menu_copy_items(copy.get(), window_get_menu(main_window));
    EXPECT_EQ(texts_of(copy.get()), texts_of(window_get_menu(main_window)));
    // The marks are listed by command number, not by place in the menu. CMD_DISP_VSYNC is not
    // among them although it was chosen above, so choosing it must leave it without a mark.
    EXPECT_THAT(commands_in(copy.get(), 40000, 41000, MF_CHECKED),
                ElementsAre(CMD_WINDOW, CMD_ROTATE_NONE, CMD_FRAME_HALF, CMD_KEYS_KEYBOARD, CMD_F12_MOUSE,
                            CMD_BEEP_HIGH, CMD_SEEK_SOUND, CMD_EXTMEM_7, CMD_ALT_ENTER, CMD_ALT_F4));

    const HMENU system = GetSystemMenu(main_window, FALSE);
    system_menu_command(CMD_BACKGROUND);
    // CMD_BACKGROUND_SOUND is in this list and in the next: it keeps its mark while it is greyed.
    EXPECT_THAT(commands_in(system, 20000, 20099, MF_CHECKED),
                ElementsAre(CMD_WINDOW_SNAP, CMD_BACKGROUND_SOUND, CMD_SCALE + 8));
    EXPECT_THAT(commands_in(system, 20000, 20099, MF_GRAYED), ElementsAre(CMD_BACKGROUND_SOUND));
}

TEST_F(main_window_test, resizing_by_hand_ends_on_a_whole_scale) {
    frontend_config.thickfrm = true;
    ASSERT_TRUE(main_window_create());
    RECT dragged = win32_rect(window_frame(main_window));
    dragged.right += 100;
    // These are the messages of a drag by the right edge, in the order in which Windows sends
    // them. WM_SIZING passes the rectangle by address, so the program can correct it in place.
    SendMessageA(main_window, WM_ENTERSIZEMOVE, 0, 0);
    SendMessageA(main_window, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&dragged));
    SendMessageA(main_window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(size_of(window_client_area(main_window)), (extent{722, 452}));
    // `dragged` now holds what the program made of it, so the outline shown during the drag and
    // the final frame must agree in size.
    EXPECT_EQ(size_of(window_frame(main_window)), size_of(rect_of(dragged)));
}

TEST_F(main_window_test, the_mouse_is_captured_only_once_the_activated_window_is_restored) {
    // The answer to a report of the left button's release serves as the probe for the capture.
    const auto is_captured = [] { return mousecap_button(mouse_left_up, false); };
    ASSERT_TRUE(main_window_create());
    // Minimised without being activated, so that the only activation is the one sent below, whose
    // TRUE says that the window is minimised.
    ShowWindow(main_window, SW_SHOWMINNOACTIVE);
    mousecap_lift(release_reason::setting_off);
    SendMessageA(main_window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, TRUE), 0);
    EXPECT_FALSE(is_captured());
    // This restores the window without activating it again, so the capture has to come from the
    // earlier activation.
    ShowWindow(main_window, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(is_captured());
    // Balances the lift above, which the fixture's destructor does not undo.
    mousecap_raise(release_reason::setting_off);
}

TEST_F(main_window_test, the_processors_message_box_locks_the_menus_out) {
    ASSERT_TRUE(main_window_create());
    ShowWindow(main_window, SW_SHOW);
    // The message box holds up the test's own thread, so another one has to look at the main
    // window while the box is open and then close it.
    const std::jthread user([] {
        const HWND box = await_window("ia32_warning");
        EXPECT_FALSE(IsWindowEnabled(main_window));
        EXPECT_TRUE(close_dialog(box, IDCANCEL));
    });
    cpu_message_box("ia32_warning", "something odd");
}

TEST_F(main_window_test, the_profile_tells_empty_from_absent_and_keeps_a_final_accent) {
    const temp_folder folder;
    // Three keys are present, two of them empty, and all others are absent. An empty text stays
    // empty and an empty switch reads as false, while `vkztitle` and `Seek_Snd`, which are absent,
    // get their defaults.
    profile_file_name = folder.write(
        "a.ini", "[" + std::string(profile_main_section) + "]\npc_model=\nWin_Snap=\nhdrvroot=C:\\Jos\xE9\n");
    profile_read_main();
    EXPECT_EQ(machine_config.pc_model, "");
    EXPECT_FALSE(frontend_config.Win_Snap);
    // 0xE9 is a whole letter in code page 1252 but can be the first half of a character in others,
    // so the path is compared only under 1252.
    EXPECT_TRUE(GetACP() != 1252 || machine_config.hdrvroot == "C:\\Jos\xE9");
    EXPECT_EQ(frontend_config.vkztitle, program_name);
    EXPECT_TRUE(machine_config.Seek_Snd);
}
