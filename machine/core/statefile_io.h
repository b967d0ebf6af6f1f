// The container of a state file, and what a device's own writer and reader use.
//
//   48 bytes   header: program, creator, version
//   sections   16 bytes of name, version and size, then the data, padded to a multiple of 16
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "support/path.h"

// Results are these bits ORed together; a failure swallows the others.
inline constexpr int statefile_ok = 0;
inline constexpr int statefile_image_changed = 0x01;  // a disk image differs or is missing
inline constexpr int statefile_unknown_data = 0x80;   // something was skipped
inline constexpr int statefile_failed = -1;

constexpr int statefile_result(bool succeeded) {
    return succeeded ? statefile_ok : statefile_failed;
}

// Pointers are stored as four characters.
using statefile_tag = std::array<char, 4>;

consteval statefile_tag tag(const char (&text)[5]) {
    return {text[0], text[1], text[2], text[3]};
}

// One section, while it is written or read. A writer that writes nothing leaves no section.
struct statefile_handle {
    byte_vector written{};
    byte_reader stored{{}};
    std::string messages{};  // of a check: a line for each disk image that differs
};

void statefile_write(statefile_handle& section, byte_view bytes);
[[nodiscard]] int statefile_read(statefile_handle& section, byte_span buffer);  // fails when too few are left

// A disk image, with the time of its last write so that a change behind the machine's back can be seen.
struct statefile_image_record {
    std::array<char, path_capacity> path;
    uint32_t type;
    uint32_t read_only;
    struct stamp {
        uint16_t year;
        uint8_t month, day, hour, minute, second, reserved;
        bool operator==(const stamp&) const = default;
    } written;
};
static_assert(sizeof(statefile_image_record) == 276);

void statefile_write_image(statefile_handle& section, std::string_view path, uint32_t type, bool read_only);
std::optional<statefile_image_record> statefile_read_image(statefile_handle& section);  // path is terminated
[[nodiscard]] int statefile_check_image(statefile_handle& section, std::string_view label);

// ---- The container

struct statefile_section {
    std::string_view name;
    uint16_t version;
    byte_view data;
};

byte_vector statefile_begin();
void statefile_append_section(byte_vector& file, std::string_view name, byte_view data);
void statefile_finish(byte_vector& file);

// The sections in front of the end mark. Nothing for a foreign file, or one that is cut short.
std::optional<std::vector<statefile_section>> statefile_split(byte_view file);
