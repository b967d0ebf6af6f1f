// Shift-JIS strings. A byte in 81h-9Fh or E0h-FCh leads a double-byte character, whose second byte may look
// like a letter or a backslash; nothing here splits such a character or mistakes its second byte.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

constexpr bool sjis_is_lead(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool sjis_is_trail(uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The single-byte, half-width ones.
constexpr bool sjis_is_katakana(uint8_t byte) {
    return byte >= 0xA0 && byte <= 0xDF;
}

// Bytes in the first character: 0 at the end, and for a lead byte with nothing behind it.
size_t sjis_char_len(std::string_view text);

// -1, 0 or 1, ignoring the case of ASCII letters.
int sjis_compare_nocase(std::string_view a, std::string_view b);
bool sjis_equal_nocase(std::string_view a, std::string_view b);

// 0 when `text` starts with `prefix`, by the same rules.
int sjis_compare_prefix(std::string_view text, std::string_view prefix);

// The position of the first or last single-byte character that is one of `characters`, or npos.
size_t sjis_find_char(std::string_view text, std::string_view characters);
size_t sjis_find_last_char(std::string_view text, std::string_view characters);

// The whole characters of `text` that fit into `max_bytes`.
std::string_view sjis_cut(std::string_view text, size_t max_bytes);

// Bounded copy into a character field. The result is always terminated.
void sjis_copy(std::span<char> field, std::string_view text);

// The Shift-JIS code of a JIS X 0208 code (row in the high byte, cell in the low).
uint16_t jis_to_sjis(uint16_t code);
