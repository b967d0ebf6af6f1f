/*
 * Formats strings, reads fixed character fields and parses words and numbers from text. The
 * parsers work on views and stop at the first character that does not fit, without reporting an
 * error. Only str_take_digits moves the caller's view, so it can be called in turn with other
 * steps over the same text.
 */
#include "support/strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "support/sjis.h"

namespace {

bool is_blank(char c) {
    // Without the cast, bytes from 80h up could be negative where char is signed, and Japanese
    // text would count as blank.
    return static_cast<uint8_t>(c) <= ' ';
}

std::string alnum_only(std::string_view text) {
    std::string kept;
    std::ranges::copy_if(text, std::back_inserter(kept), ascii_is_alnum);
    return kept;
}

}  // namespace

std::string str_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The first pass only measures. It uses up the argument list, which is why it is started again
    // for the second.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(std::max(length, 0), '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::string_view str_field(std::span<const char> field) {
    return {field.begin(), std::ranges::find(field, '\0')};
}

bool str_field_is_terminated(std::span<const char> field) {
    return str_field(field).size() < field.size();
}

int str_compare_alnum(std::string_view text, std::string_view pattern) {
    // "Drive #1: A" matches "drive1", since both are reduced to letters and digits first.
    return sjis_compare_prefix(alnum_only(text), alnum_only(pattern));
}

std::string_view str_skip_spaces(std::string_view text) {
    return {std::ranges::find_if_not(text, is_blank), text.end()};
}

std::vector<std::string> str_split_args(std::string_view line, size_t max_count) {
    std::vector<std::string> arguments;
    while (arguments.size() < max_count && !(line = str_skip_spaces(line)).empty()) {
        std::string& argument = arguments.emplace_back();
        // Quotes may open inside a word: a"b c"d is the one argument ab cd, and "" is an empty
        // one. An unclosed quote runs to the end of the line.
        for (bool quoted = false; !line.empty() && (quoted || !is_blank(line[0])); line.remove_prefix(1)) {
            if (line[0] == '"') {
                quoted = !quoted;
            } else {
                argument += line[0];
            }
        }
    }
    return arguments;
}

uint32_t str_parse_hex(std::string_view text) {
    uint32_t value = 0;
    for (const char c : text.substr(0, 8)) {
        if (ascii_hex_value(c) < 0) break;
        value = value * 16 + ascii_hex_value(c);
    }
    return value;
}

int32_t str_parse_decimal(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // Unsigned, so that too many digits wrap instead of overflowing a signed number.
    uint32_t value = 0;
    for (const char c : text) {
        if (!ascii_is_digit(c)) break;
        value = value * 10 + (c - '0');
    }
    return static_cast<int32_t>(negative ? 0 - value : value);
}

std::optional<int32_t> str_take_digits(std::string_view& text) {
    std::optional<int32_t> value;
    // Digits past the limit are still taken off the text. The 64-bit product has room because the
    // value never exceeds INT32_MAX between steps.
    for (; !text.empty() && ascii_is_digit(text[0]); text.remove_prefix(1))
        value = std::min<int64_t>(value.value_or(0) * int64_t{10} + (text[0] - '0'), INT32_MAX);
    return value;
}
