// One uPD7220 graphic display controller: its FIFO and the parameters that its commands have stored.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "support/bits.h"
#include "support/bytes.h"

// Where each command keeps its parameters in `gdc_unit::params`.
namespace gdc_param {
inline constexpr uint8_t sync = 0;  // 8 bytes: the shape of a line and of a frame
inline constexpr uint8_t zoom = 8;
inline constexpr uint8_t csrform = 9;   // 3 bytes: lines in a row, the cursor's shape and blink rate
inline constexpr uint8_t pram = 12;     // 16 bytes: four scroll areas
inline constexpr uint8_t pattern = 20;  // the second half of PRAM, as the drawing commands see it
inline constexpr uint8_t pitch = 28;
inline constexpr uint8_t light_pen = 29;  // 3 bytes
inline constexpr uint8_t vectw = 32;      // 11 bytes: a gdc_vector
inline constexpr uint8_t csrw = 43;       // 3 bytes: the cursor, which is also where drawing starts
inline constexpr uint8_t mask = 46;       // 2 bytes
inline constexpr uint8_t csrr = 48;       // 5 bytes
inline constexpr uint8_t wdat_command = 53;
inline constexpr uint8_t wdat_data = 54;  // 2 bytes
inline constexpr uint8_t end = 56;
}  // namespace gdc_param

using gdc_sync = std::array<uint8_t, 8>;

// Bits of `gdc_vector::type`.
namespace figure {
inline constexpr uint8_t direction = 0x07;  // 0 is down; they go round anticlockwise
inline constexpr uint8_t line = 0x08;
inline constexpr uint8_t character = 0x10;  // or a pattern line
inline constexpr uint8_t arc = 0x20;
inline constexpr uint8_t rectangle = 0x40;
inline constexpr uint8_t slanted = 0x80;
}  // namespace figure

// The parameters of VECTW, under the data sheet's names. What they mean depends on the figure.
#pragma pack(push, 1)
struct gdc_vector {
    uint8_t type = 0;
    uint16_t dc = 0;
    uint16_t d = 8;
    uint16_t d2 = 8;
    uint16_t d1 = 0xFFFF;
    uint16_t dm = 0xFFFF;
};
#pragma pack(pop)
static_assert(sizeof(gdc_vector) == 11);

// A band of the screen and the memory that it shows.
struct gdc_scroll_area {
    uint16_t start;  // in words
    uint16_t length;

    unsigned lines() const { return bit_field(length, 4, 10); }  // 0: to the end of the screen
    bool is_image() const { return bit_is_set(length, 14); }
};
inline constexpr unsigned gdc_scroll_area_count = 4;

struct gdc_unit {
    std::array<uint8_t, 256> params;
    std::array<uint16_t, 32> fifo;  // bit 8 marks a command
    uint16_t fifo_count;
    uint8_t param_pos;  // of the next parameter, or the next byte to read back
    uint8_t params_left;
    uint8_t readback_left;
    uint8_t last_command;
    uint8_t wdat_pending;  // a write-data command awaits its data
    uint8_t reserved;

    template <plain_record T>
    T get(unsigned position) const {
        return load_le<T>(&params[position]);
    }

    // Stores without telling the renderer: the caller sets the plane's flags.
    template <plain_record T>
    void set(unsigned position, const std::type_identity_t<T>& value) {
        store_le<T>(&params[position], value);
    }

    gdc_scroll_area scroll_area(unsigned index) const {
        return get<gdc_scroll_area>(gdc_param::pram + index * sizeof(gdc_scroll_area));
    }

    unsigned lines_per_row() const { return bit_field(params[gdc_param::csrform], 0, 5) + 1; }

    // The fields of SYNC. Horizontal ones count characters, vertical ones lines.
    unsigned sync_field(unsigned first_bit, unsigned width) const {
        return bit_field(get<uint64_t>(gdc_param::sync) >> first_bit, 0, width);
    }
    unsigned active_columns() const { return sync_field(8, 8) + 2; }
    unsigned horizontal_sync() const { return sync_field(16, 5) + 1; }
    unsigned vertical_sync() const { return sync_field(21, 5); }
    unsigned horizontal_front_porch() const { return sync_field(26, 6) + 1; }
    unsigned horizontal_back_porch() const { return sync_field(32, 6) + 1; }
    unsigned vertical_front_porch() const { return sync_field(40, 6); }
    unsigned active_lines() const { return bit_field(sync_field(48, 10) - 1, 0, 10) + 1; }  // 0 means 1024
    unsigned vertical_back_porch() const { return sync_field(58, 6); }
};
static_assert(sizeof(gdc_unit) == 328);

// Carries out what waits in the FIFO of `gdc.master` or `gdc.slave`.
void gdc_process_fifo(gdc_unit& unit);

// Also abandons a command that is half done: for the BIOS, before it changes parameters directly.
void gdc_flush_fifo(gdc_unit& unit);

// Gives every parameter of VECTW but the type the value that it has after a figure.
void gdc_vector_defaults(gdc_unit& unit);

void gdc_units_bind();
[[nodiscard]] bool gdc_unit_is_valid(const gdc_unit& unit);
