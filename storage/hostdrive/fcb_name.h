// File names as DOS keeps them: eight bytes of name and three of extension, padded with spaces.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

using fcb_name = std::array<char, 11>;

// `text` is at most 11 bytes, and already in this form.
constexpr fcb_name fcb_padded(std::string_view text) {
    fcb_name name;
    for (size_t i = 0; i < name.size(); ++i) name[i] = i < text.size() ? text[i] : ' ';
    return name;
}

// What the guest calls a host file: its name in capitals, without the characters that DOS does not allow, and
// cut to length. Nothing when no name is left.
std::optional<fcb_name> fcb_from_host_name(std::string_view name);

// One component of a DOS path, as it stands. Nothing when it is too long.
std::optional<fcb_name> fcb_from_dos_name(std::string_view name);

// The host name for a new file. Nothing unless that file would be listed under the very same name.
std::optional<std::string> fcb_to_host_name(const fcb_name& name);

// A '?' in the pattern matches any byte.
bool fcb_matches(const fcb_name& pattern, const fcb_name& name);
bool fcb_has_wildcard(const fcb_name& name);
