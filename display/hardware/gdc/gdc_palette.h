// The palette registers. The colour mode decides what their ports reach:
//
//         8 colours        16 or 256 colours
//   A8h   colours 3, 7     entry
//   AAh   colours 1, 5     green
//   ACh   colours 2, 6     red
//   AEh   colours 0, 4     blue
//
// Only the PC-9821 can read them back.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/hardware/gdc/gdc.h"

inline constexpr digital_registers digital_identity{0x04, 0x15, 0x26, 0x37};  // colour k shows as k

// What colour 0-7 shows as: bit 0 blue, bit 1 red, bit 2 green.
constexpr unsigned digital_colour(const digital_registers& registers, unsigned colour) {
    return bit_field(registers[colour % 4], colour & 4 ? 0 : 4, 3);
}

void gdc_palette_digital_set(unsigned colour, uint8_t value);
void gdc_palette_analog_set(unsigned entry, analog_component component, uint8_t value);

// The graphics library's start-up colours.
void gdc_palette_defaults();

void gdc_palette_cold_start();
void gdc_palette_bind();

// ---- Changes of the analog palette within a frame, logged so that each can show from its own line on

struct palette_event {
    int32_t clocks_to_retrace;
    uint16_t index;  // entry x 4 + component
    uint8_t value;
    uint8_t reserved;
};

struct palette_event_log {
    static constexpr int32_t closed = -1;
    static constexpr int32_t capacity = 1024;

    uint16_t reserved[2];
    analog_registers at_frame_start;
    uint32_t changed_in_retrace;
    int32_t count;
    std::array<palette_event, capacity> events;

    bool has_room() const { return count != closed && count < capacity; }
};
static_assert(sizeof(palette_event_log) == 8268);  // saved byte for byte
extern palette_event_log palette_event_list;

[[nodiscard]] bool palette_events_are_valid();
