// The dialogs of the real programs.
#include "tests/windows/rig/program_test.h"

#include <commctrl.h>
#include <dlgs.h>

#include "frontend/resources/dialogs/configure.h"
#include "frontend/resources/dialogs/new_disk.h"
#include "frontend/resources/dialogs/port_options.h"
#include "frontend/resources/dialogs/screen_options.h"
#include "frontend/resources/dialogs/sound_options.h"
#include "support/formats/bmp.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Operates the dialogs of the running programs with window messages and clicks, then checks what
// the controls show, what the profile holds after the program has ended, and which files were
// written. The small helpers stand in for a user's actions on one control; the fixture opens
// dialogs by menu command and reads the profile. One long routine changes something in many
// dialogs and closes each with a given button, so the tests for OK and Cancel go through the same
// steps.
void notify(HWND dialog, int id, int notification) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notification),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string text_of(HWND dialog, int id) {
    return window_text(GetDlgItem(dialog, id));
}

void type_into(HWND dialog, int id, const std::string& text) {
    SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// CB_SETCURSEL moves the selection without telling the dialog, so the notification that a user's
// choice would cause is sent by hand.
void pick(HWND dialog, int id, int position) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, position, 0);
    notify(dialog, id, CBN_SELCHANGE);
}

void press(HWND dialog, int id) {
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

// TBM_SETPOS does not tell the dialog either. The scroll message makes it read the new position,
// as at the end of a drag.
void slide(HWND dialog, int id, int position) {
    SendDlgItemMessageA(dialog, id, TBM_SETPOS, TRUE, position);
    SendMessageA(dialog, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The pixel counts from the top left of the control's client area and is turned into a screen
// position, because the click is made with the mouse rather than sent as a message.
void click_picture(HWND dialog, int id, point pixel) {
    const point origin = origin_of(client_of(GetDlgItem(dialog, id)));
    click_at({origin.x + pixel.x, origin.y + pixel.y});
}

// Gives the window of the page now shown. Turning to a page comes first because a property sheet
// creates a page's window only when it is first needed.
HWND turn_to_page(HWND sheet, int number) {
    PropSheet_SetCurSel(sheet, nullptr, number);
    return PropSheet_GetCurrentPageHwnd(sheet);
}

// The name is typed into an edit control or a combo box, depending on the host.
bool choose_file(const std::string& title, const std::string& path) {
    const HWND dialog = await_window(title);
    if (dialog) type_into(dialog, GetDlgItem(dialog, cmb13) ? cmb13 : edt1, path);
    return close_dialog(dialog, IDOK);
}

bool offers_read_only(HWND file_dialog) {
    // A check box that is missing altogether also counts as not offered, since IsWindowVisible is
    // false for a null handle.
    return IsWindowVisible(GetDlgItem(file_dialog, chx1));
}

}  // namespace

class dialogs : public program_test {
protected:
    // string_view compares the characters of the names; two plain pointers would be compared by
    // address.
    bool is_pc9821_program() const { return std::string_view(GetParam().name) == pc9821_program.name; }

    HWND open(unsigned number, const std::string& caption) const {
        command(number);
        return await_window(caption);
    }

    // Acknowledges the box, and gives its text.
    std::string error_message(const std::string& caption) {
        constexpr int message_box_text = 0xFFFF;
        const HWND box = await_window(caption);
        keep_picture(box);
        // Read before the box is closed, as its controls go with it.
        const std::string text = text_of(box, message_box_text);
        EXPECT_TRUE(close_dialog(box, IDOK));
        return text;
    }

    void expect_profile(std::initializer_list<std::pair<const char*, const char*>> values) {
        // The profile is looked at only after the program has ended, so a test can do nothing more
        // with the program after this call.
        ASSERT_TRUE(exit_program());
        for (const auto& [key, value] : values) EXPECT_EQ(profile_value(key), value) << key;
    }

    // Has to return void for the ASSERT macros. These leave only the function they stand in, so
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void change_something_everywhere(int button);
};
INSTANTIATE_TEST_SUITE_P(, dialogs, both_programs, program_label);

void dialogs::change_something_everywhere(int button) {
    HWND dialog;
    // Refers to the variable and not to a copy, so it always turns the sheet that was opened last.
    const auto page = [&](int number) { return turn_to_page(dialog, number); };
    const auto close = [&] {
        keep_picture(dialog);
        ASSERT_TRUE(close_dialog(dialog, button));
    };

    ASSERT_TRUE(dialog = open(CMD_CONFIGURE, "Configure"));
    // Both numbers are out of range on purpose: with OK the profile gets 32 for the multiple of
    // 99, and 40 for the buffer of 10.
    type_into(dialog, IDC_MULTIPLE, "99");
    type_into(dialog, IDC_SOUND_BUFFER, "10");
    press(dialog, IDC_MODEL_EPSON);
    press(dialog, IDC_RATE_44KHZ);
    close();

    ASSERT_TRUE(dialog = open(CMD_CALENDAR, "Calendar"));
    press(dialog, IDC_REAL_CALENDAR);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_YEAR)));
    close();

    ASSERT_TRUE(dialog = open(CMD_SCREEN_OPTIONS, "Screen option"));
    press(page(0), IDC_LCD);
    press(page(0), IDC_LCD_REVERSE);
    keep_picture(dialog);
    press(page(1), IDC_GDC_72020);
    // The program for the PC-9821 does not let the EGC choice be changed. The comparison with 0
    // turns the BOOL into a bool that can be compared with the other side.
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page(1), IDC_CHARGER_EGC)) != 0, !is_pc9821_program());
    keep_picture(dialog);
    slide(page(2), IDC_GRAPHICS_WAIT, 0);
    slide(page(2), IDC_PALETTE_TIMING, 2);
    // The control after a slider shows its value as text, and position 2 stands for -30.
    EXPECT_EQ(text_of(page(2), IDC_PALETTE_TIMING + 1), "-30");
    close();

    ASSERT_TRUE(dialog = open(CMD_SERIAL_OPTIONS, "Serial option"));
    pick(page(0), IDC_COM1_PAGE + PORT_CONNECTION, 2);
    pick(page(0), IDC_COM1_PAGE + PORT_PARITY, 1);
    // The profile asked for 250, which the page shows as 300. OK stores the 300, though nobody
    // picked it.
    EXPECT_EQ(text_of(page(0), IDC_COM1_PAGE + PORT_SPEED), "300");
    keep_picture(dialog);
    pick(page(1), IDC_CHANNEL1_SPEED, 0);
    pick(page(1), IDC_CHANNEL2_INTERRUPT, 3);
    keep_picture(dialog);
    pick(page(2), IDC_CHANNEL1_PAGE + PORT_CONNECTION, 5);
    type_into(page(2), IDC_CHANNEL1_PAGE + PORT_MODULE, "XG");
    // The choice of a module changes which controls the page shows: a button to browse appears and
    // the stop bits are hidden.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page(2), IDC_CHANNEL1_PAGE + PORT_BROWSE)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page(2), IDC_CHANNEL1_PAGE + PORT_STOP_BITS)));
    keep_picture(dialog);
    page(3);
    close();

    ASSERT_TRUE(dialog = open(CMD_MIDI_OPTIONS, "MPU-PC98II"));
    press(dialog, IDC_MPU_DEFAULT);
    EXPECT_EQ(text_of(dialog, IDC_MPU_PORT), "E0D0");
    pick(dialog, IDC_MPU_INTERRUPT, 3);
    pick(dialog, IDC_MPU_MIDI_OUT, 1);
    close();

    ASSERT_TRUE(dialog = open(CMD_SOUND_OPTIONS, "Sound board option"));
    // The profile's 200 is shown as 128. The default button then sets the volume that OK stores,
    // 64.
    EXPECT_EQ(text_of(page(0), IDC_FM_VOLUME + 1), "128");
    press(page(0), IDC_MIXER_DEFAULT);
    keep_picture(dialog);
    slide(page(1), IDC_14_F16, 1);
    keep_picture(dialog);
    pick(page(2), IDC_26_INTERRUPT, 1);
    keep_picture(dialog);
    pick(page(3), IDC_86_SOUND_ID, 5);
    keep_picture(dialog);
    press(page(4), IDC_SPEAK_MIX_RIGHT);
    keep_picture(dialog);
    press(page(5), IDC_RAPID_ROW + 1);
    close();
}

// Several of these are values that the dialogs show differently, such as 250 as 300 and 200 as
// 128. Opening and cancelling a dialog must not write the corrected value back.
constexpr char unusual_settings[] = "com1_bps=250\nvolume_F=200\noptMPU98=10\nopt26BRD=d7\npc9861_e=true";

TEST_P(dialogs, ok_stores_the_changes) {
    ASSERT_TRUE(boot_panel(unusual_settings));
    ASSERT_NO_FATAL_FAILURE(change_something_everywhere(IDOK));
    expect_profile({
        {"clk_mult", "32"},    {"Latencys", "40"},
        {"pc_model", "EPSON"}, {"SampleHz", "44100"},
        {"calendar", "true"},  {"LCD_MODE", "3"},
        {"uPD72020", "true"},  {"VRAMwait", "01 01 00 00 08 01"},
        {"RPal_tim", "2"},     {"com1port", "2"},
        {"com1_bps", "300"},   {"com1para", "92"},
        {"pc9861_e", "true"},  {"pc9861_s", "33 0c 1f"},
        {"com2port", "5"},     {"com2mmdl", "XG"},
        {"optMPU98", "83"},    {"mpu98map", "MIDI MAPPER"},
        {"volume_F", "64"},    {"SND14vol", "0c 0c 08 06 03 01"},
        {"opt26BRD", "97"},    {"opt86BRD", "5f"},
        {"optSPBVR", "2"},     {"Joy1_btn", "01 06 02 01"},
    });
}

TEST_P(dialogs, cancel_stores_nothing) {
    ASSERT_TRUE(boot_panel(unusual_settings));
    command(CMD_DISP_VSYNC);  // so that the whole profile is written
    ASSERT_TRUE(exit_program());
    // The first run only gives the profile its full form, so that the second is compared with a
    // file the program itself wrote.
    const byte_vector before = read_file(own_file("ini"));

    ASSERT_TRUE(start("a.d88") && await_panel());
    ASSERT_NO_FATAL_FAILURE(change_something_everywhere(IDCANCEL));
    // Switched twice, the setting ends as it was, yet the profile is due to be written. Without a
    // write, an unchanged file would prove nothing about Cancel.
    command(CMD_DISP_VSYNC);
    command(CMD_DISP_VSYNC);
    ASSERT_TRUE(exit_program());
    EXPECT_EQ(text_of_bytes(read_file(own_file("ini"))), text_of_bytes(before));
}

TEST_P(dialogs, the_chip_page_shows_the_chips_of_the_machine_and_stores_only_what_it_offers) {
    ASSERT_TRUE(boot_panel("GRCG_EGC=1\ncolor16b=false"));
    const HWND sheet = open(CMD_SCREEN_OPTIONS, "Screen option");
    const HWND page = turn_to_page(sheet, 1);
    const auto checked = [&](int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; };
    // The profile asks for the GRCG and no 16 colours. The PC-9821 program shows the EGC and 16
    // colours all the same, and OK must leave both stored values as they were.
    EXPECT_EQ(checked(IDC_CHARGER_GRCG), !is_pc9821_program());
    EXPECT_EQ(checked(IDC_CHARGER_EGC), is_pc9821_program());
    EXPECT_FALSE(checked(IDC_CHARGER_GRCG_PLUS));
    EXPECT_EQ(checked(IDC_16_COLOURS), is_pc9821_program());
    keep_picture(sheet);
    ASSERT_TRUE(close_dialog(sheet, IDOK));
    command(CMD_DISP_VSYNC);  // so that the profile is written
    expect_profile({{"GRCG_EGC", "1"}, {"color16b", "false"}});
}

TEST_P(dialogs, about_shows_the_new_clock_after_a_reset) {
    ASSERT_TRUE(boot_panel("clk_base=1996800"));
    const HWND configure = open(CMD_CONFIGURE, "Configure");
    // 1.9968 MHz times 4 is 7.9872. The next base clock is 2.4576 MHz, so a multiple of 9 gives
    // 22.1184, and the list's entry 9, which is 20, gives 49.1520.
    EXPECT_EQ(text_of(configure, IDC_CPU_CLOCK), " 7.9872");
    pick(configure, IDC_BASE_CLOCK, 1);
    const HWND multiple = FindWindowExA(GetDlgItem(configure, IDC_MULTIPLE), nullptr, "Edit", nullptr);
    // Selects the old multiple, so that the typed digit replaces it instead of being added to it.
    SendMessageA(multiple, EM_SETSEL, 0, -1);
    SendMessageA(multiple, WM_CHAR, '9', 0);
    EXPECT_EQ(text_of(configure, IDC_CPU_CLOCK), "22.1184");
    pick(configure, IDC_MULTIPLE, 9);
    EXPECT_EQ(text_of(configure, IDC_CPU_CLOCK), "49.1520");
    ASSERT_TRUE(close_dialog(configure, IDOK));

    // The new clock takes effect with the reset. About then shows 49.1520 rounded to 49.2.
    command(CMD_RESET);
    const HWND about = open(CMD_ABOUT, "About...");
    EXPECT_EQ(text_of(about, IDC_ABOUT_VERSION), GetParam().title + std::string("  ver.0.82"));
    EXPECT_EQ(client_of(about).y.length(), 60);
    keep_picture(about);
    press(about, IDC_ABOUT_MORE);
    const std::string processor = is_pc9821_program() ? "80486" : "80286";
    EXPECT_THAT(text_of(about, IDC_ABOUT_DETAILS), StartsWith("CPU: " + processor + " 49.2MHz\r\nMEM: "));
    // Pressing the button must make the window tall enough to hold the whole details box.
    EXPECT_GT(client_of(about).y.end, frame_of(GetDlgItem(about, IDC_ABOUT_DETAILS)).y.end);
    keep_picture(about);
    PostMessageA(about, WM_CLOSE, 0, 0);
    EXPECT_TRUE(eventually([&] { return !IsWindow(about); }));
}

TEST_P(dialogs, a_click_on_the_86_boards_switch_moves_its_chip) {
    write_profile("");
    write_boot_disk("windows/find_chip_at_288h");
    ASSERT_TRUE(start("a.d88"));
    const HWND sheet = open(CMD_SOUND_OPTIONS, "Sound board option");
    const HWND page = turn_to_page(sheet, 3);
    EXPECT_EQ(text_of(page, IDC_86_PORT), "0188");
    click_picture(page, IDC_86_PICTURE, {20, 19});
    // The mouse click is handled in the program's own time, so the new port is waited for.
    EXPECT_TRUE(eventually([&] { return text_of(page, IDC_86_PORT) == "0288"; }));
    ASSERT_TRUE(close_dialog(sheet, IDOK));
    command(CMD_RESET);
    // The guest starts again after the reset and ends the program; 0 means that it was satisfied
    // with the port it found.
    EXPECT_EQ(program->await_exit(), 0u);
    EXPECT_EQ(profile_value("opt86BRD"), "7e");
}

TEST_P(dialogs, a_new_floppy_is_inserted_and_used_by_the_guest) {
    write_profile("USE144FD=true");
    write_boot_disk("windows/use_new_disk");
    ASSERT_TRUE(start("a.d88"));
    command(CMD_NEW_DISK);
    // The name has no extension; the file is looked for below as fresh.d88.
    ASSERT_TRUE(choose_file("Create disk image", folder.path("fresh")));
    const HWND dialog = await_window("Create New FD image");
    type_into(dialog, IDC_DISK_LABEL, "Sixteen and more letters");
    keep_picture(dialog);
    ASSERT_TRUE(close_dialog(dialog, IDOK));

    // One unit step after the first drive's command is the command of the second drive, which
    // leaves the boot disk in place.
    command(CMD_FDD1_OPEN + CMD_UNIT_STEP);
    EXPECT_TRUE(offers_read_only(await_window("Select floppy image")));
    ASSERT_TRUE(choose_file("Select floppy image", folder.path("fresh.d88")));
    EXPECT_EQ(program->await_exit(), 0u);
    // The label is cut to 16 characters and followed by a zero. The length of 17 is given because
    // the string would otherwise end before that zero.
    EXPECT_THAT(text_of_bytes(read_file(folder.path("fresh.d88"))),
                StartsWith(std::string("Sixteen and more\0", 17)));
    EXPECT_EQ(profile_value("FDfolder"), folder.path("fresh.d88"));
}

TEST_P(dialogs, new_hard_disks_get_their_size_and_failures_are_reported) {
    ASSERT_TRUE(boot_panel());
    // fill_in runs while the options dialog is open, after the name has been chosen and before OK
    // creates the file.
    const auto create = [&](const char* name, const char* caption, auto fill_in) {
        command(CMD_NEW_DISK);
        ASSERT_TRUE(choose_file("Create disk image", folder.path(name)));
        const HWND dialog = await_window(caption);
        fill_in(dialog);
        keep_picture(dialog);
        ASSERT_TRUE(close_dialog(dialog, IDOK));
    };
    // The extension decides which dialog follows, and capitals in it make no difference.
    create("large.THD", "Create New HD image", [](HWND dialog) { type_into(dialog, IDC_DISK_SIZE, "1000"); });
    create("sasi.hdi", "Create New SASI image", [](HWND dialog) { press(dialog, IDC_SASI_30MB); });
    // Writing a file below taken.d88 makes a folder of that name, so the image can no longer be
    // created when OK is pressed.
    create("taken.d88", "Create New FD image", [&](HWND) { folder.write("taken.d88/by a folder", ""); });
    EXPECT_THAT(error_message("Create disk image"), HasSubstr("could not be written"));
    command(CMD_NEW_DISK);
    ASSERT_TRUE(choose_file("Create disk image", folder.path("odd.img")));
    EXPECT_THAT(error_message("Create disk image"), HasSubstr("odd.img"));

    command(CMD_SASI1_OPEN);
    EXPECT_FALSE(offers_read_only(await_window("Select SASI/IDE HDD image")));  // it would not be heeded
    ASSERT_TRUE(choose_file("Select SASI/IDE HDD image", folder.path("sasi.hdi")));
    // Ends the program, so the images are read only after it has let go of them.
    expect_profile({{"HDD1FILE", folder.path("sasi.hdi").c_str()}});
    EXPECT_EQ(read_le<uint16_t>(read_file(folder.path("large.THD")), 0), 256 * 15);  // cylinders
    // A header of 4096 bytes, then 615 cylinders of 6 heads with 33 sectors of 256 bytes:
    // 31,177,216 bytes in all.
    EXPECT_EQ(read_file(folder.path("sasi.hdi")).size(), 4096u + 615 * 6 * 33 * 256);
}

TEST_P(dialogs, screenshots_and_sound_logs_are_written) {
    constexpr char screenshot_title[] = "Save as bitmap file";
    ASSERT_TRUE(boot_panel());
    command(CMD_BMP_SAVE);
    ASSERT_TRUE(choose_file(screenshot_title, folder.path("pictures.png")));
    EXPECT_THAT(error_message(screenshot_title), HasSubstr("must end in .bmp or .gif"));
    command(CMD_BMP_SAVE);
    ASSERT_TRUE(choose_file(screenshot_title, folder.path("screen.GIF")));
    // Accepts the suggested name, which is expected to be VKZ_0000.BMP in the folder used just
    // before.
    ASSERT_TRUE(close_dialog(open(CMD_BMP_SAVE, screenshot_title), IDOK));
    ASSERT_TRUE(close_dialog(open(CMD_S98_LOG, "Save as S98 log"), IDOK));
    // A second command ends the running log, and Cancel then keeps a new one from being started.
    ASSERT_TRUE(close_dialog(open(CMD_S98_LOG, "Save as S98 log"), IDCANCEL));

    const byte_vector log = read_file(folder.path("VKZ_0000.S98"));
    ASSERT_THAT(text_of_bytes(log), StartsWith("S981"));
    EXPECT_EQ(log.back(), 0xFD);  // it has been ended
    EXPECT_THAT(text_of_bytes(read_file(folder.path("screen.GIF"))), StartsWith("GIF8"));
    const byte_vector file = read_file(folder.path("VKZ_0000.BMP"));
    const std::optional<bmp_view> bitmap = bmp_parse(file);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(extent(bitmap->width(), bitmap->height()), extent(640, 400));
}

TEST_P(dialogs, only_a_file_that_holds_a_font_is_taken) {
    constexpr char title[] = "Select font file";
    ASSERT_TRUE(boot_panel());
    command(CMD_FONT);
    ASSERT_TRUE(choose_file(title, folder.write("FONT.ROM", noise_bytes(0x46800))));
    // The program makes this file itself, so it is a proper bitmap that merely holds no font. The
    // other one is empty.
    command(CMD_BMP_SAVE);
    ASSERT_TRUE(choose_file("Save as bitmap file", folder.path("screen.bmp")));
    folder.write("notes.txt", "");
    for (const char* name : {"screen.bmp", "notes.txt"}) {
        command(CMD_FONT);
        ASSERT_TRUE(choose_file(title, folder.path(name)));
        EXPECT_THAT(error_message(title), HasSubstr(folder.path(name)));
    }
    // The two refused files must not have replaced the font that was taken first.
    expect_profile({{"fontfile", folder.path("FONT.ROM").c_str()}});
}
