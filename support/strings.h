// Small parsers and formatting.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool ascii_is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool ascii_is_alnum(char c) {
    return ascii_is_digit(c) || (ascii_upper(c) >= 'A' && ascii_upper(c) <= 'Z');
}

// 0-15, or -1 for a character that is no hexadecimal digit.
constexpr int ascii_hex_value(char c) {
    if (ascii_is_digit(c)) return c - '0';
    return ascii_upper(c) >= 'A' && ascii_upper(c) <= 'F' ? ascii_upper(c) - 'A' + 10 : -1;
}

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string str_format(const char* format, ...);

// The text in a character field: up to its terminator, or all of it when it has none.
std::string_view str_field(std::span<const char> field);
bool str_field_is_terminated(std::span<const char> field);

// 0 when the letters and digits of `text` start with those of `pattern`, ignoring case; else -1 or 1.
int str_compare_alnum(std::string_view text, std::string_view pattern);

// Steps over spaces and control characters.
std::string_view str_skip_spaces(std::string_view text);

// Splits a line at spaces and control characters. Double quotes group, and are removed.
std::vector<std::string> str_split_args(std::string_view line, size_t max_count);

// The number at the start of `text` (up to 8 hexadecimal digits; decimal with a sign), or 0.
uint32_t str_parse_hex(std::string_view text);
int32_t str_parse_decimal(std::string_view text);

// Takes the digits off the start of `text`; nothing when there are none. A value too large gives INT32_MAX.
std::optional<int32_t> str_take_digits(std::string_view& text);
