// The resume file and the state slots. The panel's log of keys tells one life of the guest from another.
#include "support/files.h"
#include "tests/windows/rig/program_test.h"

namespace {

class states : public program_test {
protected:
    // A key typed counts twice, once for the press and once for the release, so one key makes 2.
    bool await_key_count(size_t count) {
        return await_panel([&](const panel_readings& now) { return now.keys.size() == count; });
    }

    bool await_more_frames() {
        // `before` is a copy made now. await_panel overwrites `panel` at each look, so a reference
        // would compare the reading with itself.
        return await_panel(
            [before = panel.frames](const panel_readings& now) { return now.frames > before; });
    }

    // Returns when the command has been carried out, so its file can be read at once. Not for a
    // command that ends in a message box: the call would wait for a box that the test has yet to
    // close.
    void carry_out(unsigned number) const { SendMessageA(window, WM_COMMAND, number, 0); }

    // Windows gives the only button of such a box the number of Cancel.
    static bool dismiss(const std::string& caption, const std::string& text) {
        constexpr int text_id = 0xFFFF;
        const HWND box = await_window(caption);
        EXPECT_THAT(window_text(GetDlgItem(box, text_id)), testing::StartsWith(text));
        return close_dialog(box, IDCANCEL);
    }

    void backdate_disk() const {
        const hostfile disk = hostfile_open(folder.path("a.d88"));
        // Changes the time of the last write alone; the disk's contents stay the same.
        const FILETIME long_ago{0, 0x01C00000};
        ASSERT_TRUE(SetFileTime(reinterpret_cast<HANDLE>(disk.handle()), nullptr, nullptr, &long_ago));
    }
};
INSTANTIATE_TEST_SUITE_P(, states, both_programs, program_label);

}  // namespace

TEST_P(states, the_guest_carries_on_after_a_restart_unless_its_disk_has_changed) {
    write_profile("e_resume=true");
    write_boot_disk("windows/panel");
    ASSERT_TRUE(start("a.d88"));
    // There is no resume file yet, which the program reports before it boots the disk normally.
    ASSERT_TRUE(dismiss("Resume", "Couldn't restart"));
    ASSERT_TRUE(await_panel());
    type_keys({'A'});
    ASSERT_TRUE(await_key_count(2));
    const uint16_t frames_at_exit = panel.frames;
    ASSERT_TRUE(exit_program());

    // The resumed machine wins over the command line: its own disk is in the drive afterwards, and
    // its two key codes are still in the log.
    ASSERT_TRUE(start("other.d88"));
    ASSERT_TRUE(await_key_count(2));
    EXPECT_GE(panel.frames, frames_at_exit);
    EXPECT_TRUE(await_more_frames());
    EXPECT_THAT(window_text(window), testing::EndsWith("FDD1:a.d88"));
    ASSERT_TRUE(exit_program());

    backdate_disk();
    // Kept for comparison: after a conflict the program ends and must leave the file as it was.
    const byte_vector resume_file = read_file(own_file("sav"));
    ASSERT_TRUE(start());
    ASSERT_TRUE(dismiss("Resume", "Conflict!"));
    EXPECT_EQ(program->await_exit(), 0u);
    EXPECT_EQ(read_file(own_file("sav")), resume_file);

    ASSERT_TRUE(start("a.d88"));
    // Declining the resume starts a new life of the guest, with an empty log.
    ASSERT_TRUE(close_dialog(await_window("Resume"), IDNO));
    EXPECT_TRUE(await_key_count(0));
}

TEST_P(states, a_slot_round_trips_and_failures_harm_neither_it_nor_the_machine) {
    ASSERT_TRUE(boot_panel());
    type_keys({'A'});
    ASSERT_TRUE(await_key_count(2));
    // What a program that was stopped while it saved the slot left behind.
    const std::string stale_copy = own_file("S03") + "~vkz.tmp";
    ASSERT_TRUE(hostfile_save(stale_copy, noise_bytes(1000)));
    carry_out(CMD_SAVE_SLOT0 + 3);
    const byte_vector slot = read_file(own_file("S03"));
    ASSERT_FALSE(slot.empty());
    EXPECT_FALSE(hostfile_attributes(stale_copy));
    // From here the running machine has four codes and the slot two, so the count tells which
    // state is live.
    type_keys({'S'});
    ASSERT_TRUE(await_key_count(4));

    {
        // Holding the slot's file open makes the save fail. The block closes it again, since the
        // slot is loaded at the end.
        const hostfile in_use = hostfile_open(own_file("S03"));
        command(CMD_SAVE_SLOT0 + 3);
        ASSERT_TRUE(dismiss("Status Save", "Couldn't save"));
        EXPECT_FALSE(hostfile_attributes(stale_copy));
    }
    // Half a file is rejected before the machine is touched: the guest still has its four codes
    // and runs on.
    ASSERT_TRUE(hostfile_save(own_file("S04"), byte_view(slot).first(slot.size() / 2)));
    command(CMD_LOAD_SLOT0 + 4);
    ASSERT_TRUE(dismiss("Status Load", "Couldn't restart"));
    ASSERT_TRUE(await_key_count(4));
    EXPECT_TRUE(await_more_frames());

    // Nonsense of the right length is found out only in the middle of loading, which ends in a reset.
    byte_vector damaged = slot;
    // The length of 6 is given because the name contains zeros, at which a C string would end. The
    // damage starts 16 bytes after the name's first, so the section is still found by its name.
    std::ranges::fill(std::span(damaged).subspan(text_of_bytes(slot).find("FDC\0\0\0", 0, 6) + 16, 256),
                      0xFF);
    ASSERT_TRUE(hostfile_save(own_file("S04"), damaged));
    command(CMD_LOAD_SLOT0 + 4);
    ASSERT_TRUE(dismiss("Status Load", "Couldn't restart"));
    ASSERT_TRUE(await_key_count(0));

    backdate_disk();
    // A changed disk does not stop a slot from loading, unlike the resume file. Two codes show
    // that the failed save left the slot intact.
    command(CMD_LOAD_SLOT0 + 3);
    ASSERT_TRUE(await_key_count(2));
    EXPECT_TRUE(await_more_frames());
}
