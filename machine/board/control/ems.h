// EMS page registers: four 16 KB windows at C0000h onto extended memory.
//
//   8E1h 8E3h 8E5h 8E7h  write  xxxxxx--  the page that window 0-3 shows, within the selected megabyte
//   8E9h                 write  the megabyte, or 0 for the windows' own memory
//                        read   00h when that megabyte exists, else FFh
#pragma once

#include <array>
#include <cstdint>

struct ems_state {
    uint8_t megabytes;
    uint8_t bank;
    uint8_t reserved[2];
    std::array<uint32_t, 4> window_address;
};
static_assert(sizeof(ems_state) == 20);  // saved byte for byte
extern ems_state ems;

void ems_reset();
void ems_bind();
