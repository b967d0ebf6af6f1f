// The command line and the profile's spellings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "frontend/logic/cmdline.h"
#include "frontend/logic/profile_main.h"
#include "machine/core/settings.h"

namespace {

// Its folder is where named profiles are placed, and its base name gives the default vkz.ini.
constexpr char program[] = "C:\\emu\\vkz.exe";

// The rows of the profile table write straight into these globals, so each case has to start from
// the defaults.
void reset_settings() {
    machine_config = {};
    frontend_config = {};
    frontend_folders = {};
}

// What a key of the main section is written as after `text` has been read into the defaults.
std::string respelled(std::string_view key, std::string_view text) {
    reset_settings();
    const std::vector<profile_key> table = profile_main_table();
    // The key must be in the table, because the result of the search is dereferenced as it is.
    const profile_key& row = *std::ranges::find(table, key, &profile_key::key);
    profile_parse(row, text);
    return profile_format(row).value_or("(not written)");
}

class profile : public testing::Test {
    void TearDown() override { reset_settings(); }
};

}  // namespace

TEST(cmdline, takes_four_disks_and_the_full_screen_option) {
    // The quoted first word is the program itself. The unknown /x is passed over, and e, as the
    // fifth disk, is dropped.
    const command_line line =
        cmdline_parse(R"("vkz x.exe" a.d88 "my b.hdm" /x -fullscreen c d e - x.INI)", program);
    EXPECT_THAT(line.disks, testing::ElementsAre("a.d88", "my b.hdm", "c", "d"));
    EXPECT_TRUE(line.fullscreen);
    EXPECT_FALSE(cmdline_parse("vkz f", program).fullscreen);
}

TEST(cmdline, names_the_profile) {
    // A name after /I or -i loses its own folder and goes beside the program, gaining .ini if it
    // has no extension. A bare .ini argument keeps its path. Where both appear, the first one
    // wins.
    const std::pair<const char*, const char*> cases[] = {
        {"vkz", "C:\\emu\\vkz.ini"},
        {"vkz /Igames", "C:\\emu\\games.ini"},
        {"vkz -iD:\\elsewhere\\games.cfg", "C:\\emu\\games.cfg"},
        {"vkz sub\\mine.INI /Igames", "sub\\mine.INI"},
        {"vkz /Ifirst second.ini", "C:\\emu\\first.ini"},
    };
    for (const auto& [line, path] : cases) EXPECT_EQ(cmdline_parse(line, program).profile, path) << line;
}

TEST_F(profile, values_are_read_and_written_by_their_kind) {
    // Bytes that the text does not reach keep their defaults, so "1  A2" leaves 7b, and nothing
    // after zz is taken. Numbers are cut to the width of their setting: 258 becomes 2, and the
    // hexadecimal 114 becomes 14. A double-byte character that does not fit is left off whole.
    const std::array<const char*, 3> cases[] = {
        {"DIPswtch", "1  A2", "01 a2 7b"},   {"DIPswtch", "1,1f zz 33", "1f 73 7b"},
        {"DIPswtch", "1 2 3 4", "01 02 03"}, {"e_resume", "TRUE", "true"},
        {"Seek_Snd", "yes", "false"},        {"WindposX", "-12 px", "-12"},
        {"WindposX", "", "-2147483648"},     {"SkpFrame", "258", "2"},
        {"SampleHz", "0xAC44", "44100"},     {"clk_mult", "fast", "0"},
        {"SNDboard", "114", "14"},           {"pc_model", "EPSON \x82\xA0", "EPSON "},
        {"com3_bps", "9600", "9600"},        {"FG_COLOR", "123456", "(not written)"},
    };
    for (const auto& [key, text, expected] : cases)
        EXPECT_EQ(respelled(key, text), expected) << key << "=" << text;

    // A signed byte has to come back as -1 and not as 255.
    int8_t small = 0;
    profile_parse(profile_number("small", small), "-1");
    EXPECT_EQ(profile_format(profile_number("small", small)), "-1");
}

TEST_F(profile, kinds_that_are_only_read) {
    respelled("vkzwinid", "a-9");
    EXPECT_THAT(frontend_config.vkzwinid, testing::ElementsAre('a', 'K', 'Z'));
    // This key sets one bit, 8, in a byte shared by several drives; the low two bits were already
    // set by the defaults.
    respelled("FDDRIVE4", "true");
    EXPECT_EQ(machine_config.FDDRIVE, 0b1011);

    using enum host_keyboard;
    const std::pair<const char*, host_keyboard> keyboards[] = {{"pc-98", pc98},    {"DOS/V", at106},
                                                               {"at", at106},      {"101", us101},
                                                               {"PC", undetected}, {"", undetected}};
    for (const auto& [text, kind] : keyboards) {
        respelled("keyboard", text);
        EXPECT_EQ(frontend_config.keyboard, kind) << text;
    }

    // An empty field between commas reads as 0, while the blank after the last comma leaves the
    // old 9 in place.
    std::array<int16_t, 4> numbers{9, 9, 9, 9};
    profile_parse(profile_list("list", numbers), "10 , -2x,, ");
    EXPECT_THAT(numbers, testing::ElementsAre(10, -2, 0, 9));
}

TEST_F(profile, no_two_keys_share_a_setting) {
    std::map<std::pair<const void*, size_t>, std::string> owners;
    for (const profile_key& row : profile_main_table()) {
        // Rows may share a byte if each owns another bit of it, so the argument is part of the
        // identity. A text row is known by its buffer alone.
        const void* const setting = row.text ? static_cast<const void*>(row.text) : row.value.data();
        EXPECT_TRUE(owners.try_emplace({setting, row.text ? 0 : row.argument}, row.key).second) << row.key;
    }
    // Adding or removing a key changes this number.
    EXPECT_EQ(owners.size(), 122);
}
