/*
 * Expands a pattern with names between percent signs into a description of the running machine.
 * sysinfo_expand alternates between literal text and names, finds each name in sysinfo_table and
 * calls the function stored there; an unknown name goes to the context's fallback. The functions
 * read global state of the processor, display and sound when called, so the result is a snapshot.
 * Board, ROM and screen mode names can also be had in Japanese, but the table asks for English.
 */
#include "frontend/logic/sysinfo.h"

#include <algorithm>

#include "audio/boards/fifo86.h"
#include "audio/boards/soundboard.h"
#include "audio/boards/soundrom.h"
#include "audio/chips/drums.h"
#include "cpu/cpu.h"
#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"
#include "machine/core/host.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

// In bytes. A longer name is cut to this before the lookup, so a table entry must not exceed it.
constexpr size_t longest_name = 11;

struct wording {
    const char* english;
    const char* japanese;

    std::string in(sysinfo_language language) const {
        return language == sysinfo_language::english ? english : japanese;
    }
};

// ---- Processor and memory

std::string sysinfo_ver() {
    return "ver.0.82";
}

// A PC-9821 build has a fixed answer; otherwise the V30 bit of the current processor type decides.
std::string sysinfo_cpu() {
    if constexpr (is_pc9821) return "80486";
    return cpu_type & cpu_type_v30 ? "70116" : "80286";
}

std::string sysinfo_clock() {
    // Adding half a tenth rounds to the nearest: 9,830,400 Hz becomes 98 tenths, shown as 9.8MHz.
    const uint32_t tenths = (pccore_config.cpu_clock_hz + 50'000) / 100'000;
    return str_format("%u.%uMHz", tenths / 10, tenths % 10);
}

std::string sysinfo_base() {
    return pccore_config.is_8mhz_family() ? "8MHz" : "5MHz";
}

// Memory switch 3 counts it in banks.
unsigned conventional_kb() {
    constexpr unsigned bank_kb = 128, usual_kb = 640, most_banks = 6;
    // The low three bits hold the number of banks less one: 4 means five banks, or 640 KB. The
    // values 6 and 7 would exceed six banks and count as the usual 640 KB.
    const unsigned banks = bit_field(machine_config.MEMswtch[2], 0, 3) + 1;
    return banks <= most_banks ? banks * bank_kb : usual_kb;
}

unsigned extended_kb() {
    return pccore_config.extmem_mb * (megabyte / kilobyte);
}

std::string sysinfo_mem2() {
    return str_format("%3uKB", conventional_kb() + extended_kb());
}

std::string sysinfo_mem1() {
    return extended_kb() ? str_format("%3uKB + %uKB", conventional_kb(), extended_kb()) : sysinfo_mem2();
}

// As the catalogues gave it: 640 KB count as 0.6 MB.
std::string sysinfo_mem3() {
    // Integer division by 100 turns 640 into 6, so 3 MB of extended memory gives 3.6MB.
    return extended_kb() ? str_format("%u.%uMB", pccore_config.extmem_mb, conventional_kb() / 100)
                         : sysinfo_mem2();
}

// ---- Display

std::string sysinfo_gdc() {
    constexpr const char* chargers[] = {"", "GRCG ", "GRCG CG-Window ", "EGC CG-Window "};
    // The remainder keeps the index inside the array whatever the charger type holds.
    return std::string(chargers[static_cast<size_t>(grcg.charger_type) % std::size(chargers)]) +
           (gdc.gdc_clock_bits & gdc_clock_5mhz ? "5MHz" : "2.5MHz");
}

std::string sysinfo_gdc2() {
    // A line rate of 24830 gives 24.83kHz, and a stored frame rate of 564 gives 56.4Hz. The
    // precision in %.2u keeps a leading zero, as in 31.05.
    return str_format("%u.%.2ukHz / %u.%uHz", gdc.line_rate / 1000, gdc.line_rate / 10 % 100,
                      gdc.frame_rate_x10 / 10, gdc.frame_rate_x10 % 10);
}

std::string sysinfo_text() {
    if (!(gdc_display_flags.text_flags & plane::enabled)) return "disable";
    return gdc.mode_ff1 & ff1::columns_40 ? "width-40" : "width-80";
}

std::string sysinfo_grph() {
    if (!(gdc_display_flags.grph_flags & plane::enabled)) return "disable";
    // Tested before the colours, because joined pages are shown together and have no single page
    // number to report.
    if (gdc.has_joined_pages()) return "256colors page-all";
    const char* const planar_mode = gdc.colour_flags & colour_analog ? "Analog" : "Digital";
    return str_format("%s page-%u", gdc.is_256_colours() ? "256colors" : planar_mode,
                      gdc_display_flags.disp_page);
}

// ---- Sound

constexpr struct {
    soundboard_type type;
    wording name;
} board_names[] = {
    {soundboard_type::pc9801_14, {"PC-9801-14", "14ボード"}},
    {soundboard_type::pc9801_26, {"PC-9801-26", "26音源"}},
    {soundboard_type::pc9801_86, {"PC-9801-86", "86音源"}},
    {soundboard_type::pc9801_26_86, {"PC-9801-26 + 86", "２枚刺し"}},
    {soundboard_type::pc9801_118, {"PC-9801-118", "118音源"}},
    {soundboard_type::chibi_oto, {"PC-9801-86 + Chibi-oto", "86音源(ちびおと付)"}},
    {soundboard_type::speak, {"Speak board", "スピークボード"}},
    {soundboard_type::spark, {"Spark board", "スパークボード"}},
    {soundboard_type::amd98, {"AMD-98", "AMD-98"}},
};

std::string sysinfo_snd() {
    return sysinfo_board_name(sysinfo_language::english);
}

std::string sysinfo_exsnd() {
    // Without the 86 board there is no PCM state worth adding, and the text is the same as for
    // SND.
    if (!soundboard_includes({soundboard_type::pc9801_86})) return sysinfo_snd();
    constexpr const char* channel_names[] = {"none", "Mono-R", "Mono-L", "Stereo"};
    const fifo86_format format = fifo86_current_format();
    // The two channel flags form the index: left alone gives 2, Mono-L, and both give 3, Stereo.
    // The line breaks in this text are replaced later by sysinfo_expand.
    return sysinfo_snd() + str_format("\n   PCM: %uHz %ubit %s\n        %d / %d / 32768", format.hz,
                                      format.bits, channel_names[2 * format.left + format.right],
                                      fifo86.level, fifo86.threshold);
}

// ---- Expansion

constexpr sysinfo_placeholder sysinfo_table[] = {
    {"VER", sysinfo_ver},       {"CPU", sysinfo_cpu},
    {"CLOCK", sysinfo_clock},   {"BASE", sysinfo_base},
    {"MEM1", sysinfo_mem1},     {"MEM2", sysinfo_mem2},
    {"MEM3", sysinfo_mem3},     {"GDC", sysinfo_gdc},
    {"GDC2", sysinfo_gdc2},     {"TEXT", sysinfo_text},
    {"GRPH", sysinfo_grph},     {"SND", sysinfo_snd},
    {"EXSND", sysinfo_exsnd},   {"BIOS", [] { return sysinfo_rom_names(sysinfo_language::english); }},
    {"RHYTHM", sysinfo_rhythm}, {"DISP", [] { return sysinfo_screen_mode(sysinfo_language::english); }},
};

std::string placeholder_text(std::string_view name, const sysinfo_context& context) {
    const sysinfo_placeholder* const known = sysinfo_find(sysinfo_table, name);
    return known ? known->text() : context.fallback(name);
}

// Takes what stands before the next percent sign, and drops the sign.
std::string_view take_until_percent(std::string_view& text) {
    // A plain byte search suffices, since the percent sign cannot be the second byte of a
    // Shift-JIS character. Without a sign, all the remaining text is taken.
    const std::string_view taken = text.substr(0, text.find('%'));
    // The minimum covers that last case, where there is no sign to drop after the text.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

}  // namespace

// Has the form of a fallback: used as one, it leaves an unknown name in the text without its
// percent signs.
std::string sysinfo_copy_name(std::string_view name) {
    return std::string(name);
}

std::string sysinfo_expand(std::string_view pattern, size_t max_bytes, const sysinfo_context& context) {
    std::string result;
    const auto write = [&](std::string_view text) {
        // Applies to literal text and placeholder results alike, so a separator of several
        // characters can replace each newline.
        for (const char& c : text) result += c == '\n' ? context.line_separator : std::string_view(&c, 1);
    };
    while (!pattern.empty()) {
        write(take_until_percent(pattern));
        // A percent sign at the very end has nothing after it and vanishes: "50%" gives "50". A
        // name that is never closed, as in "%CPU", is still expanded.
        if (pattern.empty()) break;
        const std::string_view name = sjis_cut(take_until_percent(pattern), longest_name);
        // Two signs in a row enclose an empty name, which is how a pattern spells a literal
        // percent sign.
        write(name.empty() ? "%" : placeholder_text(name, context));
    }
    // The limit applies to the finished text, after the newlines have been replaced.
    return std::string(sjis_cut(result, max_bytes));
}

// The first match wins, ignoring case. The pointer leads into the caller's table and is valid only
// as long as that is.
const sysinfo_placeholder* sysinfo_find(std::span<const sysinfo_placeholder> table, std::string_view name) {
    for (const sysinfo_placeholder& entry : table) {
        if (sjis_equal_nocase(entry.name, name)) return &entry;
    }
    return nullptr;
}

std::string sysinfo_board_name(sysinfo_language language) {
    for (const auto& board : board_names) {
        // Compares the whole fitted type, so a combination of boards is named only if it has an
        // entry of its own.
        if (board.type == soundboard_fitted) return board.name.in(language);
    }
    return wording{"none", "なし"}.in(language);
}

std::string sysinfo_rom_names(sysinfo_language language) {
    std::string names = pccore_config.rom_flags & rom_flag_bios_file ? "bios.rom" : "";
    // The joining word goes in only when both names are present.
    if (!names.empty() && !soundrom_name.empty()) names += wording{", ", "と"}.in(language);
    names += soundrom_name;
    return names.empty() ? wording{"not exist", "なし"}.in(language) : names;
}

std::string sysinfo_screen_mode(sysinfo_language language) {
    constexpr wording depths[] = {{"256-colors", "256色"},
                                  {"65536-colors", "ハイカラー"},
                                  {"full color", "フルカラー"},
                                  {"true color", "トゥルーカラー"}};
    constexpr wording places[] = {{" (window)", " (窓モード)"}, {" (fullscreen)", " (フルスクリーン)"}};
    // 16 bits make 2 bytes and pick the second entry; the clamp keeps other depths within the
    // four.
    const int bytes_per_pixel = std::clamp(screen_mode_bytes.bits_per_pixel / 8, 1, 4);
    return depths[bytes_per_pixel - 1].in(language) + places[screen_mode_bytes.full_screen].in(language);
}

// A drum's number is its letter's position, so with only drums 0 and 2 loaded the text is B_C___.
std::string sysinfo_rhythm() {
    std::string letters = "BSCHTR";
    for (unsigned drum = 0; drum < drum_count; ++drum) {
        if (!bit_is_set(drums_loaded_mask(), drum)) letters[drum] = '_';
    }
    return letters;
}
