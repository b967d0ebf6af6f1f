// uPD4990A calendar clock, driven a bit at a time. Its data output is bit 0 of system port B.
//
//   20h  write  -----xxx  command, or 7 for one shifted in serially
//               ----x---  strobe
//               ---x----  clock
//               --x-----  data in
#pragma once

#include <array>
#include <cstdint>

struct calendar_chip_state {
    uint8_t pins;  // as last written
    uint8_t reserved0;
    uint8_t serial_command;
    uint8_t command;
    std::array<uint8_t, 8> shift_register;  // the time is in the last six
    uint32_t bit_index;                     // counted from the top bit of the first byte
    uint8_t data_out;
    uint8_t shifting;
    uint8_t reserved1[2];
};
static_assert(sizeof(calendar_chip_state) == 20);  // saved byte for byte
extern calendar_chip_state upd4990;

void upd4990_reset();
void upd4990_bind();
[[nodiscard]] bool upd4990_state_is_valid();
