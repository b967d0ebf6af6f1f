/*
 * Checks the expansion of a pattern with %name% placeholders into a description of the machine.
 * The first cases need no running machine; the others switch it on, set it through settings or
 * ports, and compare the text. Settings have to be in place before power_on, because the
 * description follows the last reset.
 */
#include "frontend/logic/sysinfo.h"

#include "tests/harness/machine_test.h"

namespace {

using sysinfo = machine_test;

TEST_F(sysinfo, expands_placeholders_and_passes_the_rest_through) {
    // A closing percent sign may be missing, a double one prints one, and an unknown name prints
    // itself, cut to 11 characters.
    const std::pair<const char*, const char*> cases[] = {
        {"%ver% %VER", "ver.0.82 ver.0.82"},
        {"100%% sure%", "100% sure"},
        {"%Nothing%|%abcdefghijklmno%", "Nothing|abcdefghijk"},
        {"a\nb", "a\r\nb"},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(sysinfo_expand(pattern), expected);

    // After the slash and one double-byte character, 3 of the 4 bytes are used, so the second
    // character is left out whole.
    const sysinfo_context kanji{"/", [](std::string_view) -> std::string { return "\x8A\xBF\x8E\x9A"; }};
    EXPECT_EQ(sysinfo_expand("\n%x%!", 4, kanji), "/\x8A\xBF");
}

TEST_F(sysinfo, describes_the_processor_and_memory_of_the_last_reset) {
    machine_config.clk_mult = 20;
    power_on();
    // Changed after the reset, this must not show: the clock is still that of multiplier 20.
    machine_config.clk_mult = 1;
    EXPECT_EQ(sysinfo_expand("%CPU% %CLOCK% %BASE%"),
              is_pc9821 ? "80486 49.2MHz 5MHz" : "80286 49.2MHz 5MHz");

    machine_config.clk_base = base_clock_8mhz_family;
    // For 13 megabytes, 13 * 1024 = 13312KB; with the 640KB that makes 13952KB, and divided by
    // 1024 it is 13.6MB.
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "2.0MHz, 640KB, 640KB, 640KB"},
        {1, "2.0MHz, 640KB + 1024KB, 1664KB, 1.6MB"},
        {13, "2.0MHz, 640KB + 13312KB, 13952KB, 13.6MB"},
    };
    for (const auto& [megabytes, expected] : cases) {
        machine_config.ExMemory = megabytes;
        power_on();
        EXPECT_EQ(sysinfo_expand("%CLOCK%, %MEM1%, %MEM2%, %MEM3%"), expected);
    }
}

TEST_F(sysinfo, describes_the_display_and_the_sound_as_the_guest_has_set_them) {
    machine_config.GRCG_EGC = 3;
    power_on();
    EXPECT_EQ(sysinfo_expand("%GRPH%, %BIOS%, %RHYTHM%"), "disable, not exist, ______");

    constexpr uint8_t gdc_start = 0x0D;
    out_bytes(0x62, {gdc_start});
    out_bytes(0xA2, {gdc_start});
    out_bytes(0x68, {0x05});  // 40 columns
    out_bytes(0x6A, {0x01});  // analog
    out_bytes(0xA4, {0x01});
    out_bytes(0xA468, {0x03});
    out_bytes(0xA46A, {0x62});
    // The three bytes wait in the PCM buffer and appear as the 3 before the slash in the sound
    // text.
    out_bytes(0xA46C, {1, 2, 3});
    // A twentieth of a second is nearly three frames at 56 Hz.
    pass_clocks(pccore_config.cpu_clock_hz / 20);
    EXPECT_EQ(sysinfo_expand("%TEXT%, %GRPH%, %GDC%"), "width-40, Analog page-1, EGC CG-Window 2.5MHz");
    EXPECT_THAT(sysinfo_expand("%GDC2%"), testing::MatchesRegex(R"(24\.8.kHz / 56\..Hz)"));
    EXPECT_THAT(sysinfo_expand("%EXSND%"),
                testing::StartsWith("PC-9801-86\r\n   PCM: 16537Hz 8bit Mono-L\r\n        3 / "));
}

}  // namespace
