// The escapes of Sakura Script that are used here:
//
//   \h  \u   the mascot speaks, or its companion, who comes from Osaka
//   \s0-\s5  the mascot looks plain, shy, surprised, worried, downcast or glad
//   \n       a new line                \w1-\w9  a pause
//   \q0[answer][label] ... \z          choices
#include "frontend/sstp/logic/sstp_scripts.h"

#include <span>

#include "audio/boards/soundboard.h"
#include "audio/chips/drums.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/logic/sysinfo.h"
#include "support/random.h"
#include "support/textcode.h"

namespace {

// ---- The texts. The weights of each list add up to a power of two.

struct weighted_text {
    // The chance of the text is this over the sum of its list: 4 in a list that adds up to 16 is
    // one in four.
    unsigned weight;
    const char* text;
    // Appended to the text when it is drawn, so that several texts can share one ending.
    const char* closing = "";
};

// Entry i belongs to class i of `sstp_mascot_classes`, so the two lists must keep the same order.
// One entry too few would still compile and leave a null pointer for the greeting.
constexpr const char* greetings_by_class[sstp_mascot_classes.size()] = {
    R"(%PROG%の電源が入ったよ。\w8)",
    R"(%PROG%が起動しました。\w5\nご用のときは、この吹き出しでお知らせします。)",
    R"(%PROG%から接続がありました。\w5\nただいま起動中です。)",
    R"(\s5デスクトップにお隣さんが来たよ。\w5\n%PROG%、よろしくね。)",
};

constexpr weighted_text first_class_endings[] = {
    {1, R"(\uディスクの控えは取ってあるか？\w8\h\s3\nそれは大事だね。)"},
    {1, R"(\uまた夜更かしコースやな。\w8\h\s1\nちょっとだけだよ。)"},
    {2, R"(\s5\n今日は何をして遊ぼうか。)"},
};

constexpr weighted_text common_greetings[] = {
    {4, R"(\s5ピポッ！\w8\u口で言わんでも鳴るがな。)"},
    {3, R"(メモリを数えてるところ。\w5\nちょっと待ってね。\w8\uこの間がええんや。)"},
    {2, R"(フロッピーの用意はいい？\w8\u裏返しに入れたらあかんで。)"},
    {1, R"(\s2あっ、懐かしい音がした。\w8\uドライブがカッコン言うとるな。)"},
    {1, R"(\s3お仕事はもう終わったの？\w8\uそれは聞かんといたり。)"},
    {5, R"(%PROG%を起動したよ。\w8\uほな、ぼちぼちいこか。)"},
};

// Opens with \h\s0 because the texts before it end with different faces.
constexpr char about_closing[] =
    R"(\h\s0\n画面は%JDISP%、\w3\nＲＯＭは%JBIOS%。\w8\nリズム音源のファイルは？\w5\u\n%JRHYTHM%)";
constexpr weighted_text about_talks[] = {
    {4, R"(%PROG% %VER%だよ。\w8\nＣＰＵは%CPU%の%CLOCK%、\w3メモリは%MEM3%。\w8\n音源は%JSND%。\w8)",
     about_closing},
    {2,
     R"(\uこれ、どんなマシンなんや？\w8\h%CPU%が%CLOCK%で動いてて、\w3メモリは%MEM1%。\w8)"
     R"(\u\n音は？\w5\h\n%JSND%だよ。\w8)",
     about_closing},
    {1,
     R"(\s5%PROG%の健康診断です。\w8\nＣＰＵ：%CPU% %CLOCK%\w3\nメモリ：%MEM2%\w3\n描画：%GDC%\w3)"
     R"(\n音源：%JSND%\w8)",
     about_closing},
    {1, R"(\s1%PROG%、\w3%VER%です。\w8\uそれだけかい。\w8\h\nあとは内緒。)"},
};

constexpr char config_opening[] = R"(設定を変えるんだね。\w8)";
constexpr weighted_text config_endings[] = {
    {1, R"(\uクロックは目いっぱい上げたろ。\w8\h\s3\n速すぎて遊べなくなるよ。)"},
    {1, R"(\u元の値は控えときや。)"},
    {2, R"(\n音が途切れるときは、バッファを増やしてみてね。)"},
    {4, R"(\nクロックや音の設定は、リセットしてから効くよ。)"},
};

constexpr weighted_text second_start_remarks[] = {
    {1, R"(\s2もう一台？\w8\u机に載らへんで。)"},
    {1, R"(\s3ダブルクリックしすぎじゃないかな。\w8\u一回でええんや。)"},
    {1, R"(\u窓を見失うたんやろ。\w8\h前に出しておくね。)"},
    {5, R"(%PROG%は、もう動いてるよ。)"},
};

constexpr char no_screen_apology[] =
    R"(\s4DirectDrawの画面を作れなかったよ。\w8\uディスプレイの設定とドライバを見直してや。)";

// Not いいえ for the refusal: it starts as the consent does.
constexpr char reset_question[] =
    R"(\s3リセットしてもいい？\w5\n\n\q0[いいよ][いいよ]\q1[やめておく][やめておく]\z)";
constexpr char exit_question[] =
    R"(\s3%PROG%を終わってもいい？\w5\n\n\q0[いいよ][いいよ]\q1[まだ続ける][まだ続ける]\z)";

// The list must not be empty, and its weights must add up to a power of two, because the mask
// `total - 1` stands in for a remainder. With a total of 6 the mask would be 5, and the lots 2 and
// 3 could never come up.
std::string draw(std::span<const weighted_text> texts) {
    unsigned total = 0;
    for (const weighted_text& each : texts) total += each.weight;
    unsigned lot = random_next() & (total - 1);
    // Walks the list, taking off each weight that the lot has passed. With the weights 4, 3, 2, 1,
    // 1, 5 a lot of 5 passes the first text, becomes 1 and stops at the second. The lot is below
    // the total, so the walk ends before the list does.
    for (; lot >= texts.front().weight; texts = texts.subspan(1)) lot -= texts.front().weight;
    return std::string(texts.front().text) + texts.front().closing;
}

// ---- Placeholders

std::string sstp_jrhythm() {
    using enum soundboard_type;
    if (!soundboard_includes({pc9801_86, pc9801_118, speak, spark})) return "不要やで";
    if (drums_loaded_mask() == 0) return "用意されてないんか…";
    // `bit(n) - 1` has the lowest n bits set, one for each drum, so equality means that none is
    // missing. A partial set is described by `sysinfo_rhythm`.
    return drums_loaded_mask() == bit(drum_count) - 1 ? "全部あるで" : sysinfo_rhythm() + "や";
}

// These give UTF-8, which `sstp_placeholder` turns into Shift-JIS; that is why the title is
// converted from the ANSI code page first. Names such as %CPU% are not in this table and depend on
// `sysinfo_expand`.
constexpr sysinfo_placeholder sstp_placeholders[] = {
    {"PROG", [] { return textcode_utf8_from_ansi(frontend_config.vkztitle); }},
    {"JSND", [] { return sysinfo_board_name(sysinfo_language::japanese); }},
    {"JDISP", [] { return sysinfo_screen_mode(sysinfo_language::japanese); }},
    {"JBIOS", [] { return sysinfo_rom_names(sysinfo_language::japanese); }},
    {"JRHYTHM", sstp_jrhythm},
};

std::string sstp_placeholder(std::string_view name) {
    const sysinfo_placeholder* const known = sysinfo_find(sstp_placeholders, name);
    return known ? textcode_sjis_from_utf8(known->text()) : "";
}

// The text becomes Shift-JIS before it is expanded, so what is put in for a placeholder must be
// Shift-JIS already. No length is enforced here; `sstp_request` cuts a script that is too long.
std::string script_of(std::string_view text) {
    return sysinfo_expand(textcode_sjis_from_utf8(text), SIZE_MAX, {R"(\n)", sstp_placeholder});
}

// ---- Changed settings

struct change_phrase {
    // One set bit is enough. A new sampling rate and a new buffer size together still give a
    // single mention.
    uint32_t changes;
    const char* text;
};

// Each phrase ends in a particle that leads into the closing verb of `sstp_script_changes`.
constexpr change_phrase changes_with_a_value[] = {
    {changed::clock, "ＣＰＵクロックを %CLOCK%に"},
    {changed::memory, "メモリを %MEM3%に"},
    {changed::sound_board, "音源を %JSND%に"},
};

// Bare nouns, which share one "の設定を" after the last of them.
constexpr change_phrase other_changes[] = {
    {changed::midi_device, "MIDI"},
    {changed::sampling_rate | changed::sound_buffer, "サウンド設定"},
    {changed::hard_disk, "ハードディスク"},
    {changed::serial, "シリアル"},
};

std::string list_changes(std::span<const change_phrase> phrases, uint32_t changes, const char* separator) {
    std::string list;
    for (const change_phrase& phrase : phrases) {
        if (changes & phrase.changes) list.append(list.empty() ? "" : separator).append(phrase.text);
    }
    return list;
}

}  // namespace

// The class is an index into `sstp_mascot_classes` and is not checked. Class 0 gets a drawn ending
// after its greeting, the other classes get theirs as it stands, and no class means one of the
// common greetings.
std::string sstp_script_greeting(std::optional<size_t> mascot_class) {
    if (!mascot_class) return script_of(draw(common_greetings));
    const std::string greeting = greetings_by_class[*mascot_class];
    return script_of(*mascot_class == 0 ? greeting + draw(first_class_endings) : greeting);
}

std::string sstp_script_about() {
    return script_of(draw(about_talks));
}

std::string sstp_script_config() {
    return script_of(config_opening + draw(config_endings));
}

std::string sstp_script_second_start() {
    return script_of(draw(second_start_remarks));
}

std::string sstp_script_no_screen() {
    return script_of(no_screen_apology);
}

std::string sstp_script_reset_question() {
    return script_of(reset_question);
}

std::string sstp_script_exit_question() {
    return script_of(exit_question);
}

// Clock and serial together give the clock phrase, a new line with "あと…", then "シリアルの設定を" and the
// verb. Serial alone drops the "あと…". With no phrase at all the result is empty, and
// `sstp_notify_changes` then sends nothing.
std::string sstp_script_changes(uint32_t changes) {
    std::string text = list_changes(changes_with_a_value, changes, R"(\n)");
    const std::string others = list_changes(other_changes, changes, " ");
    if (!others.empty()) text += (text.empty() ? "" : R"(\nあと…\w5)") + others + "の設定を";
    return text.empty() ? "" : script_of(text + "変更しました。");
}
