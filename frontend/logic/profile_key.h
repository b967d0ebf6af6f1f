// A row of a profile table: a key, the setting it stands for and how that is spelled.
//
//   profile_text("fontfile", machine_config.fontfile)               fontfile=C:\pc98\font.bmp
//   profile_bool("Win_Snap", frontend_config.Win_Snap)              Win_Snap=true
//   profile_number("clk_mult", machine_config.clk_mult)             clk_mult=4
//   profile_hex("BG_COLOR", machine_config.BG_COLOR).read_only()    BG_COLOR=ff8000
//   profile_bytes("DIPswtch", machine_config.DIPswtch)              DIPswtch=3e 73 7b
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/logic/frontend_config.h"
#include "frontend/logic/setting_field.h"
#include "support/bytes.h"
#include "support/path.h"

enum class profile_kind : uint8_t {
    string,
    flag,
    bytes,
    signed_number,
    unsigned_number,
    hex,
    number_list,
    identifier,
    keyboard,
};

struct profile_key {
    std::string key;
    profile_kind kind;
    byte_span value{};  // of every kind but a string
    std::string* text = nullptr;
    size_t argument = 0;  // string: its capacity with the terminator; flag: the bit's number
    bool written = true;

    profile_key read_only() const {
        profile_key row = *this;
        row.written = false;
        return row;
    }
};

inline profile_key profile_text(std::string key, std::string& text, size_t capacity = path_capacity) {
    return {std::move(key), profile_kind::string, {}, &text, capacity};
}

inline profile_key profile_bool(std::string key, bool& value) {
    return {std::move(key), profile_kind::flag, bytes_of(value)};
}

inline profile_key profile_bit(std::string key, uint8_t& value, unsigned number) {
    return {std::move(key), profile_kind::flag, bytes_of(value), nullptr, number};
}

inline profile_key profile_bytes(std::string key, byte_span bytes) {
    return {std::move(key), profile_kind::bytes, bytes};
}

template <setting_value T>
profile_key profile_number(std::string key, T& value) {
    using enum profile_kind;
    return {std::move(key), std::is_signed_v<T> ? signed_number : unsigned_number, bytes_of(value)};
}

template <setting_value T>
profile_key profile_hex(std::string key, T& value) {
    return {std::move(key), profile_kind::hex, bytes_of(value)};
}

// The remaining kinds are never written.

// Decimal numbers with commas between them.
inline profile_key profile_list(std::string key, std::span<int16_t> numbers) {
    const byte_span bytes{reinterpret_cast<uint8_t*>(numbers.data()), numbers.size_bytes()};
    return profile_key{std::move(key), profile_kind::number_list, bytes}.read_only();
}

inline profile_key profile_identifier(std::string key, std::array<char, 3>& characters) {
    return profile_key{std::move(key), profile_kind::identifier, bytes_of(characters)}.read_only();
}

inline profile_key profile_keyboard(std::string key, host_keyboard& keyboard) {
    return profile_key{std::move(key), profile_kind::keyboard, bytes_of(keyboard)}.read_only();
}

// Stores what the profile says into the row's setting.
void profile_parse(const profile_key& row, std::string_view text);

// The setting as the profile spells it; nothing for a row that is not written.
std::optional<std::string> profile_format(const profile_key& row);
