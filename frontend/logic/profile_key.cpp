/*
 * Converts settings between profile text and the raw bytes that a row points to, by the row's
 * kind. profile_parse writes straight into the setting, and several kinds leave it, or the rest of
 * it, as it was when the text gives no value. Numbers of different widths pass through 32 bits and
 * rely on the low byte coming first in memory.
 */
#include "frontend/logic/profile_key.h"

#include "support/bits.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

uint32_t load_number(byte_view value) {
    uint32_t number = 0;
    // Bytes that the value lacks stay 0. The value must not be wider than four bytes.
    std::ranges::copy(value, bytes_of(number).begin());
    return number;
}

int32_t load_signed_number(byte_view value) {
    // Moves the sign bit to the top and shifts it back down: two bytes holding 0xFFFE become
    // 0xFFFE0000 and then -2. An empty value would make the shift too wide.
    const unsigned unused_bits = 8 * (sizeof(int32_t) - value.size());
    return static_cast<int32_t>(load_number(value) << unused_bits) >> unused_bits;
}

void store_number(byte_span value, uint32_t number) {
    // High bytes that do not fit are lost, so 300 stored in one byte becomes 44.
    std::ranges::copy(bytes_of(number).first(value.size()), value.begin());
}

// Takes the text up to the next separator off the front.
std::string_view take_item(std::string_view& text, char separator) {
    const std::string_view item = text.substr(0, text.find(separator));
    // Without a separator the item is the whole text, and the minimum keeps the cut from running
    // past its end.
    text.remove_prefix(std::min(item.size() + 1, text.size()));
    return item;
}

// As GetPrivateProfileInt reads it.
void parse_number(byte_span value, std::string_view text) {
    if (text.empty()) return;
    store_number(value, text.starts_with("0x") ? str_parse_hex(text.substr(2)) : str_parse_decimal(text));
}

void parse_bytes(byte_span bytes, std::string_view text) {
    for (uint8_t& byte : bytes) {
        text = str_skip_spaces(text);
        std::optional<uint8_t> parsed;
        for (const char c : take_item(text, ' ')) {
            // Characters that are not hex digits are skipped, and only the last two digits count:
            // 123 gives 0x23.
            if (const int digit = ascii_hex_value(c); digit >= 0) parsed = parsed.value_or(0) << 4 | digit;
        }
        // The first item without a hex digit ends the list, and the remaining bytes keep their
        // values.
        if (!parsed) return;
        byte = *parsed;
    }
}

void parse_number_list(byte_span numbers, std::string_view text) {
    // Each number fills two bytes. A list that is too short leaves the later numbers unchanged.
    for (size_t at = 0; at < numbers.size() && !(text = str_skip_spaces(text)).empty(); at += sizeof(int16_t))
        write_le<int16_t>(numbers, at, str_parse_decimal(take_item(text, ',')));
}

void parse_identifier(byte_span characters, std::string_view text) {
    for (size_t i = 0; i < std::min(characters.size(), text.size()); ++i) {
        // A refused character leaves the old one in its place: A-C read over VKZ gives AKC.
        if (ascii_is_alnum(text[i]) && text[i] != '9') characters[i] = text[i];
    }
}

std::optional<host_keyboard> keyboard_named(std::string_view text) {
    const auto starts = [&](std::string_view name) { return str_compare_alnum(text, name) == 0; };
    const auto is = [&](std::string_view name) { return sjis_equal_nocase(text, name); };
    if (starts("PC98") || is("98")) return host_keyboard::pc98;
    if (starts("DOS") || is("PCAT") || is("AT")) return host_keyboard::at106;
    if (starts("KEY101") || is("101")) return host_keyboard::us101;
    return {};
}

std::string format_bytes(byte_view bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += str_format(text.empty() ? "%.2x" : " %.2x", byte);
    return text;
}

}  // namespace

void profile_parse(const profile_key& row, std::string_view text) {
    using enum profile_kind;
    switch (row.kind) {
    // `argument` is a capacity that includes a terminator, so at 64 the text is cut to at most 63
    // bytes.
    case string: *row.text = text.size() < row.argument ? text : sjis_cut(text, row.argument - 1); break;
    // Here `argument` is a bit number, so flags can share a byte. Text other than true clears the
    // bit.
    case flag: set_bits(row.value[0], bit(row.argument), sjis_equal_nocase(text, "true")); break;
    case bytes: parse_bytes(row.value, text); break;
    case signed_number:
    case unsigned_number: parse_number(row.value, text); break;
    case hex: store_number(row.value, str_parse_hex(text)); break;
    case number_list: parse_number_list(row.value, text); break;
    case identifier: parse_identifier(row.value, text); break;
    case keyboard:
        if (const auto kind = keyboard_named(text)) row.value[0] = static_cast<uint8_t>(*kind);
        break;
    }
}

std::optional<std::string> profile_format(const profile_key& row) {
    using enum profile_kind;
    if (!row.written) return {};
    switch (row.kind) {
    case string: return *row.text;
    case flag: return bit_is_set(row.value[0], row.argument) ? "true" : "false";
    case bytes: return format_bytes(row.value);
    case signed_number: return std::to_string(load_signed_number(row.value));
    case unsigned_number: return std::to_string(load_number(row.value));
    case hex: return str_format("%x", load_number(row.value));
    // Lists, identifiers and the keyboard have no text form here and yield nothing, even when the
    // row is marked as written.
    default: return {};
    }
}
