// What a state file holds, section by section.
#pragma once

#include <span>
#include <string_view>

#include "machine/core/statefile_io.h"

// A section is a plain record, saved byte for byte, or has a writer and a reader of its own.
struct statefile_section_entry {
    std::string_view name;
    byte_span record{};
    bool (*is_valid)() = nullptr;  // asked straight after the section is loaded

    int (*save)(statefile_handle&) = nullptr;
    int (*load)(statefile_handle&) = nullptr;
    int (*check)(statefile_handle&) = nullptr;  // without one, only a plain record's size is checked
};

// In file order.
std::span<const statefile_section_entry> statefile_sections();
