// The graphics library (LIO), INT A0h-AFh and CEh: BASIC's drawing statements as BIOS calls. DS:BX is a block
// of parameters, and the result comes back in AH. All its state is a work record in the caller's data
// segment.
#pragma once

#include <array>
#include <cstdint>
#include <ranges>

#include "machine/bios/service.h"

inline constexpr unsigned lio_entry_count = 17;
void lio_dispatch(unsigned entry);

enum class lio_result : uint8_t { ok = 0, illegal_call = 5 };

// A parameter with this value is left as it is, or taken from the work record.
inline constexpr uint8_t lio_omitted = 0xFF;

constexpr uint8_t given_or(uint8_t parameter, uint8_t fallback) {
    return parameter == lio_omitted ? fallback : parameter;
}

template <plain_record T>
T lio_parameters() {
    return read_guest_record<T>(guest::ds, guest::bx);
}

struct lio_point {
    int16_t x, y;
};

// Both corners belong to it. Wide enough for sums of the guest's 16-bit values.
struct lio_rectangle {
    int left, top, right, bottom;

    bool is_empty() const { return left > right || top > bottom; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool contains(const lio_rectangle& other) const {
        return contains(other.left, other.top) && contains(other.right, other.bottom);
    }
    lio_rectangle within(const lio_rectangle& other) const;
};

enum lio_screen_mode : uint8_t { colour_200, mono_200, mono_400, colour_400 };
enum lio_colour_mode : uint8_t { digital_8, analog_8, analog_16 };

struct lio_work {
    uint8_t mode = colour_200;
    uint8_t area = 0;  // which half of the planes, or which plane, is drawn on
    uint8_t shown_areas = 1;
    uint8_t foreground = 7;
    uint8_t background = 0;
    uint8_t reserved = 0;
    std::array<uint8_t, 8> digital_palette{0, 1, 2, 3, 4, 5, 6, 7};
    lio_point view_start{0, 0};
    lio_point view_end{639, 399};
    uint8_t shown_page = 0;
    uint8_t drawing_page = 0;
};
static_assert(sizeof(lio_work) == 24);

// One call's view of the screen, worked out from the work record.
class lio_context {
public:
    lio_context();
    void store_work() const;

    unsigned screen_planes() const { return colour_mode == analog_16 ? 4 : 3; }
    unsigned colour_count() const { return bit(screen_planes()); }
    auto planes() const {
        return std::views::iota(first_plane_, first_plane_ + (is_mono_ ? 1 : screen_planes()));
    }

    // In monochrome every colour but 0 is ink.
    bool has_ink(unsigned colour, unsigned plane) const {
        return is_mono_ ? colour != 0 : bit_is_set(colour, plane);
    }

    // These take points inside `clip`.
    uint8_t* byte_at(unsigned plane, int x, int y) const;
    uint32_t engine_address(unsigned plane, int x, int y) const;
    void mark_dirty(int x, int y, unsigned bytes) const;
    uint8_t read_pixel(int x, int y) const;

    void write_pixel(int x, int y, unsigned colour) const;  // clipped

    lio_work work;
    uint8_t colour_mode;
    lio_rectangle clip;
    int64_t drawing_clocks = 0;  // of what is drawn without the GDC, which times its own figures

private:
    uint32_t plane_offset(int x, int y) const;

    bool is_mono_;
    unsigned first_plane_;
    int first_line_;
    unsigned page_;
};

// ---- screen.cpp
lio_result lio_initialise(lio_context& context);
lio_result lio_screen(lio_context& context);
lio_result lio_view(lio_context& context);
lio_result lio_colours(lio_context& context);
lio_result lio_palette(lio_context& context);

// ---- figures.cpp
lio_result lio_clear(lio_context& context);
lio_result lio_set_point(lio_context& context);
lio_result lio_read_point(lio_context& context);
lio_result lio_line(lio_context& context);
lio_result lio_circle(lio_context& context);

// ---- bitmaps.cpp
lio_result lio_get(lio_context& context);
lio_result lio_put(lio_context& context);
lio_result lio_put_character(lio_context& context);
