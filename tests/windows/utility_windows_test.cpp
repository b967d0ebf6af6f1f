// The tool window, the key display, the soft keyboard and the memory map in the real programs.
#include "frontend/resources/utility_menus.h"
#include "frontend/windows/logic/toolwin_skin.h"
#include "support/formats/bmp.h"
#include "tests/windows/rig/program_test.h"

namespace {

// Each out of the way of the main window.
const std::string places =
    "\nWindposX=0\nWindposY=0\n"
    "[Key Display]\nWindposX=700\nWindposY=0\n"
    "[Soft Keyboard]\nWindposX=700\nWindposY=300\n"
    "[Memory Map]\nWindposX=700\nWindposY=450\n"
    "[VKZ tool]\nWindposX=100\nWindposY=600\n";

// Each partly over the main window.
const std::string overlapping_places =
    "\nWindposX=0\nWindposY=0\n"
    "[Key Display]\nWindposX=500\nWindposY=60\n"
    "[Soft Keyboard]\nWindposX=450\nWindposY=320\n"
    "[Memory Map]\nWindposX=150\nWindposY=300\n"
    "[VKZ tool]\nWindposX=100\nWindposY=420\n";

// Walks down the stacking order from `upper`. False when `lower` is above it, or is the same
// window.
bool is_in_front_of(HWND upper, HWND lower) {
    for (HWND below = GetWindow(upper, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
        if (below == lower) return true;
    }
    return false;
}

point inside(HWND window, point where) {
    // Moves the whole client area and takes its corner: with the area at 700, 300, the point 35,
    // 54 becomes 735, 354 on the screen.
    return origin_of(rect_moved(client_of(window), where));
}

bool comes_to_show(HWND window, point where, uint32_t colour) {
    // Reads the screen, not the window, so another window on top would be seen instead. Tests that
    // look at colours keep the windows apart.
    return eventually([&] { return capture(client_of(window)).at(where) == colour; });
}

bool comes_to_measure(HWND window, extent size) {
    return eventually([&] { return size_of(client_of(window)) == size; });
}

HWND control_in(HWND tool, toolwin_slot slot) {
    // Null when the tool window has no such control, which the skin test relies on.
    return GetDlgItem(tool, IDC_TOOL_FIRST + static_cast<int>(slot));
}

// Its top row comes first in the file, and is darker than the others.
byte_vector grey_bitmap(extent size) {
    // The negative height makes it a bitmap stored from the top down.
    const bmp_info info = bmp_info_header(size.x, -size.y, 32);
    byte_vector file = bmp_headers(info);
    // One value fills all bytes of a row, so the colours read back as 0x333333 for the top row and
    // 0x666666 for the others.
    for (int y = 0; y < size.y; ++y) append_bytes(file, byte_vector(bmp_row_stride(info), y ? 0x66 : 0x33));
    return file;
}

class utilities : public program_test {
protected:
    // All four, or three in the PC-9801 program, in the order of the profile's sections.
    std::vector<HWND> open_all(const std::string& places) {
        // The places begin with a line break, which ends the line before them. Their first keys
        // still belong to the main section; after them come sections of their own.
        if (!boot_panel("toolwind=true\nkeydispl=true" + places)) return {};
        // The profile opens the other two windows; these are opened by command.
        system_command(CMD_SOFT_KEYBOARD);
        system_command(CMD_MEMORY_MAP);
        std::vector<HWND> opened;
        for (const char* title : {"VKZ tool", "Key Display", "Soft Keyboard", "Memory Map"}) {
            if (title != std::string("Memory Map") || GetParam().name == std::string(pc9821_program.name))
                opened.push_back(await_window(title));
        }
        return opened;
    }

    bool are_in_front(std::span<const HWND> utilities) const {
        return std::ranges::all_of(utilities, [&](HWND utility) {
            return IsWindowVisible(utility) && is_in_front_of(utility, window);
        });
    }

    // Reads any section, where profile_value knows the main one alone.
    std::string stored(const char* section, const char* key) const {
        char text[MAX_PATH] = "";
        GetPrivateProfileStringA(section, key, "(absent)", text, sizeof(text), own_file("ini").c_str());
        return text;
    }
};
INSTANTIATE_TEST_SUITE_P(, utilities, both_programs, program_label);

}  // namespace

TEST_P(utilities, the_soft_keyboard_types_and_lets_go_outside_its_window) {
    ASSERT_TRUE(boot_panel(places));
    system_command(CMD_SOFT_KEYBOARD);
    const HWND keyboard = await_window("Soft Keyboard");
    ASSERT_TRUE(comes_to_show(keyboard, {6, 0}, 0x3A3F3A));
    keep_picture(keyboard);

    // A copy, as await_panel replaces `panel` at each look. The whole log is compared, so an extra
    // or repeated code fails too.
    std::vector<int> expected = panel.keys;
    const auto guest_gets = [&](int code) {
        expected.push_back(code);
        return await_panel([&](const panel_readings& now) { return now.keys == expected; });
    };
    mouse_event_at(inside(keyboard, {35, 54}), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(guest_gets(0x1D));
    // Let go far outside the keyboard, which must still get the release: 0x9D is 0x1D with the top
    // bit set.
    mouse_event_at({1200, 900}, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(guest_gets(0x9D));

    // For this key the whole click is expected to give one code and no release, and the pixel
    // checked before turns bright.
    click_at(inside(keyboard, {20, 54}));
    EXPECT_TRUE(guest_gets(0x71));
    EXPECT_TRUE(comes_to_show(keyboard, {6, 0}, 0x20F040));
}

TEST_P(utilities, the_key_display_fits_its_mode_and_remembers_it) {
    ASSERT_TRUE(boot_panel("keydispl=true\nSNDboard=2" + places));
    const HWND display = await_window("Key Display");
    EXPECT_TRUE(comes_to_measure(display, {301, 85}));
    keep_picture(display);
    PostMessageA(display, WM_COMMAND, CMD_KEYS_OF_MIDI, 0);
    EXPECT_TRUE(comes_to_measure(display, {301, 225}));
    // Row 223 is within the taller window alone; the first mode ends at 85.
    EXPECT_TRUE(comes_to_show(display, {1, 223}, 0xFFFFFF));
    keep_picture(display);

    SendMessageA(display, WM_LBUTTONDBLCLK, 0, 0);
    // The frame now measures the same as the client area did, so caption and border are gone.
    EXPECT_EQ(size_of(frame_of(display)), (extent{301, 225}));
    // Closed by itself while the program runs on, so the profile must say false, although it was
    // true at the start.
    SendMessageA(display, WM_CLOSE, 0, 0);
    ASSERT_TRUE(exit_program());
    EXPECT_EQ(profile_value("keydispl"), "false");
    EXPECT_EQ(stored("Key Display", "keydmode"), "128");
    EXPECT_EQ(stored("Key Display", "windtype"), "true");
    EXPECT_EQ(stored("Key Display", "WindposX"), "700");
}

TEST_P(utilities, only_the_pc9821_has_a_memory_map) {
    ASSERT_TRUE(boot_panel(places));
    system_command(CMD_MEMORY_MAP);
    // Asked for after the memory map on purpose. Commands are carried out in order, so once the
    // keyboard shows, the map's turn has passed and a single look decides whether there is one.
    system_command(CMD_SOFT_KEYBOARD);
    ASSERT_TRUE(await_window("Soft Keyboard"));
    const HWND map = find_window("Memory Map");
    ASSERT_EQ(map != nullptr, GetParam().name == std::string(pc9821_program.name));
    EXPECT_TRUE(!map || comes_to_show(map, {8, 0}, 0xFFAA00));
    if (map) keep_picture(map);
}

TEST_P(utilities, the_tool_window_inserts_from_its_history_and_ejects) {
    write_boot_disk("windows/keep_reading");
    // The two disks come after the places and so belong to the last section, the tool window's.
    // The program starts without a disk on its command line, so that the insertion has to come
    // from this history.
    write_profile("toolwind=true" + places + "FD1NAME0=" + folder.path("b.d88") +
                  "\nFD1NAME1=" + folder.path("a.d88"));
    ASSERT_TRUE(start());
    const HWND tool = await_window("VKZ tool");
    // This pixel is dark while the drive rests and turns bright red when the guest reads.
    ASSERT_TRUE(comes_to_show(tool, {95, 20}, 0x600000));
    keep_picture(tool);
    const auto title_names_the_disk = [&] { return window_text(window).find("a.d88") != std::string::npos; };

    const HWND list = control_in(tool, slot_fd1_list);
    // Moves from the first entry, b.d88, to the second, a.d88. Sent straight to the list, so it
    // does not depend on the focus.
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_TRUE(eventually(title_names_the_disk));
    EXPECT_EQ(window_text(list), "a.d88");

    SendMessageA(tool, WM_COMMAND, CMD_RESET, 0);
    EXPECT_TRUE(comes_to_show(tool, {95, 20}, 0xFF0000));

    click_at(inside(tool, {385, 15}));
    // Waits for the name to leave the title, and gives true if it never does.
    EXPECT_FALSE(settled(title_names_the_disk, false));
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(comes_to_show(tool, {95, 20}, 0x600000));
}

TEST_P(utilities, a_skin_brings_its_bitmap_and_only_the_controls_that_it_places) {
    folder.write("skin.bmp", grey_bitmap({120, 40}));
    // Both lines place a button, but the last number is 1 for power and 2 for reset, and the reset
    // button is expected to be missing below.
    folder.write("skin.ini", "[ToolWindow]\nMAIN=skin.bmp\nPOWERBTN=10,10,30,20,1\nRESETBTN=50,10,30,20,2\n");
    ASSERT_TRUE(
        boot_panel("toolwind=true" + places + "SkinMRU0=other.ini\nSkinMRU1=" + folder.path("skin.ini")));
    const HWND tool = await_window("VKZ tool");
    EXPECT_EQ(size_of(client_of(tool)), (extent{410, 52}));

    // Counted from zero, so this picks the second entry, skin.ini.
    SendMessageA(tool, WM_SYSCOMMAND, CMD_SKIN_RECENT + 1, 0);
    EXPECT_EQ(size_of(client_of(tool)), (extent{120, 40}));
    EXPECT_TRUE(comes_to_show(tool, {20, 20}, 0x666666));
    // Together with the check before, this shows that the picture is not upside down: the dark row
    // is at the top.
    EXPECT_TRUE(comes_to_show(tool, {20, 0}, 0x333333));
    keep_picture(tool);
    EXPECT_FALSE(control_in(tool, slot_fd1_list));
    EXPECT_FALSE(control_in(tool, slot_reset));

    // The point lies within the power button, which starts at 10, 10 and measures 30 x 20.
    // Pressing it ends the program.
    click_at(inside(tool, {20, 20}));
    ASSERT_EQ(program->await_exit(), 0u);
    EXPECT_EQ(stored("VKZ tool", "SkinFile"), folder.path("skin.ini"));
    // The skin in use has moved to the front of the list and pushed the other one back.
    EXPECT_EQ(stored("VKZ tool", "SkinMRU1"), "other.ini");
}

TEST_P(utilities, stay_in_front_of_the_main_window_and_are_hidden_with_it) {
    const std::vector<HWND> opened = open_all(overlapping_places);
    ASSERT_THAT(opened, testing::Not(testing::Contains(nullptr)));
    // Windows keeps an owned window above its owner and hides it when the owner is minimised; the
    // rest of this test rests on that.
    for (const HWND utility : opened) EXPECT_EQ(GetWindow(utility, GW_OWNER), window) << window_text(utility);

    // The point is clear of all the utilities. The click activates the main window, which must not
    // raise it above them.
    click_at(inside(window, {20, 20}));
    ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == window; }));
    EXPECT_TRUE(are_in_front(opened));
    keep_picture(window);
    // A modal dialog disables the main window and enables it again, after which the order must
    // still hold.
    command(CMD_FONT);
    ASSERT_TRUE(close_dialog(await_window("Select font file"), IDCANCEL));
    EXPECT_TRUE(eventually([&] { return are_in_front(opened); }));

    system_command(SC_MINIMIZE);
    EXPECT_TRUE(eventually([&] { return std::ranges::none_of(opened, IsWindowVisible); }));
    system_command(SC_RESTORE);
    EXPECT_TRUE(eventually([&] { return are_in_front(opened); }));
    // They were hidden with their owner, not turned into icons of their own.
    EXPECT_TRUE(std::ranges::none_of(opened, IsIconic));

    // Full screen closes them all; the window brings back those that the profile keeps open.
    command(CMD_FULL_SCREEN);
    // The windows are destroyed, not just hidden, so the old handles are of no use after this.
    EXPECT_TRUE(eventually([&] { return std::ranges::none_of(opened, IsWindow); }));
    command(CMD_WINDOW);
    const HWND tool = await_window("VKZ tool");
    ASSERT_TRUE(tool && await_window("Key Display"));
    EXPECT_EQ(GetWindow(tool, GW_OWNER), window);
    EXPECT_TRUE(are_in_front(std::array{tool, find_window("Key Display")}));
    // Opened by command and not by the profile, so it stays closed. The two that return have been
    // waited for already.
    EXPECT_FALSE(find_window("Soft Keyboard"));
}

TEST_P(utilities, without_a_place_of_their_own_they_open_below_the_main_window_and_follow_it) {
    ASSERT_TRUE(boot_panel("toolwind=true\nkeydispl=true\nWindposX=0\nWindposY=0"));
    const HWND tool = await_window("VKZ tool"), display = await_window("Key Display");
    ASSERT_TRUE(tool && display);
    const rect main = frame_of(window);
    EXPECT_EQ(origin_of(frame_of(tool)), (point{main.x.start, main.y.end}));
    // They stack: the key display starts where the tool window ends.
    EXPECT_EQ(origin_of(frame_of(display)), (point{main.x.start, frame_of(tool).y.end}));

    system_command(CMD_CENTRE);
    ASSERT_TRUE(eventually([&] { return frame_of(window) != main; }));
    // The bottom edge is read anew, since the tool window has to move along with the main window.
    EXPECT_EQ(origin_of(frame_of(tool)), (point{frame_of(window).x.start, frame_of(window).y.end}));
}
