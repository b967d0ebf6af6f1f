// The real-mode address space as a debugger reads it: straight from the host's memory, so that no device
// notices and no clock is charged.
#pragma once

#include <cstdint>

#include "support/bytes.h"

inline constexpr uint32_t debug_memory_end = 0x10FFF0;  // just past FFFF:FFFF

// What is switched into the address space.
struct debug_pages {
    bool second_graphics_page;
    bool second_rom_bank;
    bool a20_open;
};
debug_pages debug_pages_now();

// Gives the part of `buffer` that was filled, which is short at the end of the address space.
byte_view debug_memory_read(debug_pages pages, uint32_t address, byte_span buffer);
