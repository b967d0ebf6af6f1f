/*
 * Converts names between the host's form and the 11-byte form of DOS, and matches the latter
 * against patterns. Host names are filtered, capitalised and cut by convert_part, while DOS names
 * are only split and padded; both end in join_parts. The way back to a host name is checked by
 * converting the result again, so a change to the filter also changes which names the guest may
 * create.
 */
#include "storage/hostdrive/fcb_name.h"

#include <algorithm>
#include <cstdint>

#include "support/sjis.h"
#include "support/strings.h"

namespace {

constexpr size_t base_length = 8;
constexpr size_t extension_length = 3;
constexpr char wildcard = '?';

bool is_allowed(char c) {
    constexpr std::string_view punctuation = "!#$%&'()-@[]^_`~";
    return ascii_is_alnum(c) || sjis_is_katakana(c) || punctuation.find(c) != punctuation.npos;
}

// convert_part copies a two-byte character without a look at its second byte, so a false pair
// would survive the round trip in fcb_to_host_name. This catches it.
bool has_only_true_pairs(std::string_view text) {
    for (size_t length; (length = sjis_char_len(text)) != 0; text.remove_prefix(length)) {
        if (length == 2 && !sjis_is_trail(text[1])) return false;
    }
    return true;
}

std::string convert_part(std::string_view text, size_t room) {
    std::string part;
    for (size_t length; (length = sjis_char_len(text)) != 0; text.remove_prefix(length)) {
        // Stops at the first character that does not fit, so a pair is never split: after seven
        // bytes of a base, a two-byte character ends it at seven.
        if (part.size() + length > room) break;
        if (length == 2) part += text.substr(0, length);
        // Characters that are not allowed are dropped without a substitute, so "my file.txt"
        // becomes "MYFILE  TXT".
        if (length == 1 && is_allowed(text[0])) part += ascii_upper(text[0]);
    }
    return part;
}

fcb_name join_parts(std::string_view base, std::string_view extension) {
    fcb_name name = fcb_padded(base);
    // The copy is unchecked: callers must keep the extension to three bytes and the base to eight.
    std::ranges::copy(extension, name.begin() + base_length);
    return name;
}

std::string_view without_padding(std::string_view part) {
    return part.substr(0, part.find(' '));
}

}  // namespace

std::optional<fcb_name> fcb_from_host_name(std::string_view name) {
    // The last dot separates the extension, and earlier ones are filtered out: "a.b.txt" gives
    // "AB" and "TXT". With ".profile" the base is empty, so there is no name.
    const size_t dot = sjis_find_last_char(name, ".");
    const std::string base = convert_part(name.substr(0, dot), base_length);
    if (base.empty()) return {};
    return join_parts(base, convert_part(dot == name.npos ? "" : name.substr(dot + 1), extension_length));
}

// Nothing is filtered or capitalised, so a '?' survives for fcb_matches to use.
std::optional<fcb_name> fcb_from_dos_name(std::string_view name) {
    const size_t dot = sjis_find_char(name, ".");
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == name.npos ? "" : name.substr(dot + 1);
    if (base.size() > base_length || extension.size() > extension_length) return {};
    return join_parts(base, extension);
}

std::optional<std::string> fcb_to_host_name(const fcb_name& name) {
    const std::string_view text(name.data(), name.size());
    std::string host_name(without_padding(text.substr(0, base_length)));
    if (const std::string_view extension = without_padding(text.substr(base_length)); !extension.empty())
        host_name.append(".").append(extension);
    // The round trip refuses names that would change. "A B" is cut at its space to "A", which no
    // longer equals the original, and lower-case letters would come back as capitals.
    if (!has_only_true_pairs(host_name) || fcb_from_host_name(host_name) != name) return {};
    return host_name;
}

bool fcb_matches(const fcb_name& pattern, const fcb_name& name) {
    return std::ranges::equal(pattern, name,
                              [](char wanted, char c) { return wanted == wildcard || wanted == c; });
}

bool fcb_has_wildcard(const fcb_name& name) {
    return std::ranges::find(name, wildcard) != name.end();
}
