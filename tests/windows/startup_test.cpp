// The programs' life: command line, profile, a second start, the ways to end.
#include "tests/windows/rig/program_test.h"

using startup = program_test;
INSTANTIATE_TEST_SUITE_P(, startup, both_programs, program_label);

TEST_P(startup, boots_a_floppy_without_profile_or_sound_device_and_ends_when_the_guest_says_so) {
    write_boot_disk("windows/panel");
    ASSERT_TRUE(start("a.d88"));
    ASSERT_TRUE(await_panel());
    EXPECT_EQ(window_text(window), GetParam().title + std::string("  FDD1:a.d88"));
    // The picture of 640 x 400 and its border of one pixel.
    EXPECT_EQ(size_of(client_of(window)), (extent{642, 402}));

    system_command(SC_MINIMIZE);
    ASSERT_TRUE(eventually([&] { return IsIconic(window); }));
    // The second process has to end by itself with code 0, and the first one's window then comes
    // back from its icon to the foreground, where it gets the keys typed below.
    EXPECT_EQ(process(command_line(""), folder.path()).await_exit(), 0u);
    ASSERT_TRUE(eventually([&] { return !IsIconic(window) && GetForegroundWindow() == window; }));
    ASSERT_TRUE(await_panel());

    type_keys({'B', 'Q'});
    EXPECT_EQ(program->await_exit(), 0u);
}

TEST_P(startup, menu_choices_are_in_the_profile_at_exit) {
    ASSERT_TRUE(boot_panel("comfirm_=true\nDIPswtch=3e\nvkztitle=Mine\nWindposX=40\nWindposY=30"));
    EXPECT_EQ(origin_of(frame_of(window)), (point{40, 30}));
    // No waiting between these: posted messages are handled in order, so all of them precede the
    // exit below.
    for (const unsigned choice : {CMD_FRAME_THIRD, CMD_BOARD_SPEAK, CMD_ALT_F4, CMD_F12_STOP, CMD_SHOW_CLOCK})
        command(choice);
    system_command(CMD_BACKGROUND_SOUND);
    command(CMD_FDD1_EJECT);
    EXPECT_TRUE(eventually([&] { return window_text(window).starts_with("Mine - "); }));

    command(CMD_EXIT);
    // No must leave the program running, or the second question would not appear.
    ASSERT_TRUE(close_dialog(await_window("Exit"), IDNO));
    command(CMD_EXIT);
    ASSERT_TRUE(close_dialog(await_window("Exit"), IDYES));
    ASSERT_EQ(program->await_exit(), 0u);

    // The switches were given as one byte and come back as three. A key that nothing has set stays
    // out of the file.
    const std::pair<const char*, const char*> expected[] = {
        {"SkpFrame", "3"},  {"SNDboard", "20"},       {"shortcut", "3"},
        {"F12_COPY", "2"},  {"DspClock", "1"},        {"backgrnd", "2"},
        {"WindposX", "40"}, {"DIPswtch", "3e 73 7b"}, {"biospath", "(absent)"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(profile_value(key), value) << key;
}

TEST_P(startup, the_command_line_picks_another_profile) {
    // /I takes a name without its extension; a bare argument is the file name as it stands.
    for (const auto& [argument, file] : {std::pair{"/Iother", "other.ini"}, {"bare.ini", "bare.ini"}}) {
        write_profile(std::string("vkztitle=") + file, file);
        ASSERT_TRUE(start(argument));
        EXPECT_EQ(window_text(window), file);
        command(CMD_JOY_RAPID);
        ASSERT_TRUE(exit_program());
        EXPECT_EQ(profile_value("btnRAPID", file), "true");
    }
    // Neither run may have written to the default profile.
    EXPECT_TRUE(read_file(own_file("ini")).empty());
}
