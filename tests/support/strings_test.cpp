/*
 * Tests the helpers for Shift-JIS, number and argument parsing, UTF-8, paths and random numbers.
 * Many cases turn on a character whose second byte looks like a letter or a backslash, which a
 * search byte by byte would take for one. Whether a path holds such characters depends on the
 * host's code page, so that test asks the host first and then picks its expectations.
 */
#include "support/strings.h"

#include <gmock/gmock.h>

#include "support/host/codepage.h"
#include "support/path.h"
#include "support/random.h"
#include "support/sjis.h"
#include "support/textcode.h"

namespace {

// 95h 5Ch is one kanji, whose second byte is a backslash; 83h 61h is a katakana, whose second byte is 'a'.
const std::string kanji = "\x95\x5C";

TEST(sjis, bounded_copies_never_split_a_character) {
    // Two bytes fit before the terminator. "A" leaves room for one, so the two-byte character is
    // dropped whole.
    std::array<char, 3> small;
    sjis_copy(small, "A\x82\xA0");
    EXPECT_EQ(str_field(small), "A");

    // Five bytes are usable: two characters take four, and the third would be halved.
    std::array<char, 6> field{};
    sjis_copy(field, "\x88\x9F\x88\x9F\x88\x9F");  // both bytes could lead
    EXPECT_EQ(str_field(field), "\x88\x9F\x88\x9F");
}

TEST(sjis, second_bytes_are_neither_letters_nor_separators) {
    EXPECT_EQ(sjis_compare_nocase("abc", "ABD"), -1);
    EXPECT_EQ(sjis_compare_nocase("abc", "AB"), 1);
    // 61h and 41h are second bytes here, so they are not folded to one case and the first text
    // stays the greater.
    EXPECT_EQ(sjis_compare_nocase("\x83\x61x", "\x83\x41X"), 1);
    EXPECT_EQ(sjis_compare_prefix("\x83\x61xy", "\x83\x61X"), 0);
    EXPECT_EQ(sjis_find_char(kanji + "/", "\\"), std::string_view::npos);
}

TEST(sjis, codes_agree_with_the_hosts_tables) {
    // 255Fh and 2560h lie on either side of 7Fh, which is never a second byte: they become 837Eh
    // and 8380h. With 5F21h the lead byte jumps from 9Fh to E0h.
    const std::pair<uint16_t, const char*> cases[] = {
        {0x2121, "　"}, {0x2422, "あ"}, {0x255F, "ミ"}, {0x2560, "ム"}, {0x5F21, "漾"}};
    for (const auto& [jis, utf8] : cases) {
        const uint16_t code = jis_to_sjis(jis);
        EXPECT_EQ(textcode_sjis_from_utf8(utf8), (std::string{char(code >> 8), char(code)}));
    }
}

TEST(strings, parsers_stop_at_the_first_foreign_character) {
    EXPECT_THAT(str_split_args(" a \"b c\"\td e", 3), testing::ElementsAre("a", "b c", "d"));
    EXPECT_EQ(str_parse_hex("1fz"), 0x1Fu);
    // Eight digits fill 32 bits, and the ninth is left unread. The decimal parser wraps instead:
    // 2^32 + 1 gives 1.
    EXPECT_EQ(str_parse_hex("123456789"), 0x12345678u);
    EXPECT_EQ(str_parse_decimal("-12x"), -12);
    EXPECT_EQ(str_parse_decimal("4294967297"), 1);
    // Only letters and digits count, and the second text need only begin the first: pc98keys
    // matches PC98, pc9 does not.
    EXPECT_EQ(str_compare_alnum("pc-98 keys", "PC98"), 0);
    EXPECT_NE(str_compare_alnum("pc-9", "PC98"), 0);
}

TEST(strings, utf8_round_trips_and_ends_at_what_it_cannot_hold) {
    EXPECT_EQ(ucs2_to_utf8(u"aé漢"), "aé漢");
    EXPECT_EQ(utf8_to_ucs2("aé漢"), u"aé漢");
    // In turn: a character beyond 16 bits, a stray continuation byte, a sequence cut off by the
    // end and one broken by a letter.
    for (const char* text : {"a\xF0\x9F\x98\x80z", "a\x80z", "a\xE6\xBC", "a\xC3z"})
        EXPECT_EQ(utf8_to_ucs2(text), u"a");
}

TEST(path, is_taken_apart_at_real_separators_only) {
    EXPECT_EQ(path_cut_file_name("C:disk.d88"), "C:");
    EXPECT_EQ(path_extension("dir.old/disk"), "");
    EXPECT_EQ(path_cut_extension("dir.old/disk.a.b"), "dir.old/disk.a");
    EXPECT_EQ(path_cut_separator("C:\\dir\\"), "C:\\dir");
    // The separator of a drive's root stays, since "C:" alone means the current folder of that
    // drive.
    EXPECT_EQ(path_cut_separator("C:\\"), "C:\\");
    EXPECT_EQ(path_join("C:", "a"), "C:a");
}

TEST(path, has_double_byte_characters_only_where_the_host_has) {
    const bool is_japanese = codepage_decode(codepage::ansi, kanji).size() == 1;
    if (is_japanese) {
        EXPECT_EQ(path_file_name("C:\\dir\\" + kanji + ".d88"), kanji + ".d88");
        EXPECT_EQ(path_cut_separator("dir" + kanji), "dir" + kanji);
        EXPECT_EQ(path_join(kanji, "a"), kanji + "\\a");
    } else {
        // E9h would be a lead byte in Shift-JIS and swallow the backslash behind it; here it is a
        // letter by itself.
        EXPECT_EQ(path_cut_file_name("C:\\Jos\xE9\\vkzx64.exe"), "C:\\Jos\xE9\\");
        EXPECT_EQ(path_extension("caf\xE9.d88"), "d88");
    }
}

TEST(random, follows_its_sequence) {
    random_seed(0);
    EXPECT_EQ(random_next(), 38);
    EXPECT_EQ(random_next(), 7719);
}

}  // namespace
