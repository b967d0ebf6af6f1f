// The guest's two ways to the character generator: a byte at a time through ports, or a character at a time
// through the window at A4000h, whose even addresses show the left half and odd ones the right.
//
//   A1h  write  second byte of the code; 0 for a single-byte character
//   A3h  write  first byte, less 20h
//   A5h  write  --x-----  left half
//               ---xxxxx  line
//   A9h  that line of the glyph; only user-defined characters can be written
#pragma once

#include <cstdint>

#include "machine/core/statefile_io.h"

struct cgrom_state {
    uint32_t code;
    uint32_t half;  // 0 or font::right_half
    uint32_t line;
};
static_assert(sizeof(cgrom_state) == 12);  // saved byte for byte
extern cgrom_state cgrom;

// Bits of `cgwin_state::flags`.
inline constexpr uint8_t cgwin_writable = 0x01;
inline constexpr uint8_t cgwin_font_written = 0x80;  // until the renderer has seen it

struct cgwin_state {
    uint32_t left_offset;  // into the font image
    uint32_t right_offset;
    uint8_t flags;
    uint8_t reserved[3];
};
static_assert(sizeof(cgwin_state) == 12);  // saved byte for byte
extern cgwin_state cgwin;

uint8_t cgwin_read(uint32_t address);
void cgwin_write(uint32_t address, uint8_t value);

void cgrom_reset();
void cgrom_bind();
[[nodiscard]] bool cgrom_state_is_valid();
[[nodiscard]] bool cgwin_state_is_valid();

int cgrom_save_user_characters(statefile_handle& section);
int cgrom_load_user_characters(statefile_handle& section);
