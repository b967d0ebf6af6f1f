// Text memory as the processor sees it.
//
//   A0000h  a 16-bit code for each of 4096 cells
//   A2000h  their attributes, at the even addresses; the last few hold the memory switches
//   A4000h  the character generator window
#pragma once

#include <cstdint>

#include "machine/core/memory.h"

namespace text_attribute {
inline constexpr uint8_t shown = 0x01;
inline constexpr uint8_t blink = 0x02;
inline constexpr uint8_t reverse = 0x04;
inline constexpr uint8_t underline = 0x08;
inline constexpr uint8_t vertical_line = 0x10;  // or semigraphics

constexpr unsigned colour(uint8_t attribute) {
    return attribute >> 5;
}
}  // namespace text_attribute

inline uint16_t text_code_at(uint32_t cell) {
    return load_le<uint16_t>(&machine_memory[mem::text_codes + 2 * cell]);
}

inline uint8_t text_attribute_at(uint32_t cell) {
    return machine_memory[mem::text_attributes + 2 * cell];
}

void text_memory_bind();
