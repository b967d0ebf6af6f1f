// What one window of the debug utility looks at, and where it is scrolled to.
#pragma once

#include <cstdint>
#include <optional>

#include "frontend/debug/logic/debug_memory.h"
#include "support/bytes.h"

inline constexpr uint32_t dump_row_bytes = 16;  // so that a row's number in main memory is also its segment

// In the order of the menu.
enum class view_mode : uint8_t { registers, segment_dump, main_memory, unassemble, sound_registers };

enum class scroll_request { line_up, line_down, page_up, page_down };

struct scroll_bar_state {
    int last;
    int page;
    int position;
};

class debug_view {
public:
    view_mode mode() const { return mode_; }
    uint16_t segment() const { return segment_; }
    uint16_t start_offset() const { return start_offset_; }  // of the listing
    uint32_t first_row() const { return first_row_; }
    uint32_t row_count() const;
    bool is_locked() const { return locked_; }

    // The new mode starts at the place that the old one showed, where it can.
    void set_mode(view_mode mode);
    void go_to_segment(uint16_t segment);
    void toggle_lock();

    // For a view that is not locked: a listing moves to CS:IP.
    void follow_machine();

    void set_rows_per_page(uint32_t rows);
    void scroll(scroll_request request);
    void drag_thumb(uint16_t position);
    scroll_bar_state scroll_bar() const;

    // Before reading: a locked view copies what it looks at, unless it has that copy already. Without memory
    // for one it unlocks.
    void keep_copy_if_locked();

    // What the mode looks at: the processor's record, the segment, memory, or the four banks of sound
    // registers. A copy wraps at its end. Gives the part of `buffer` that was filled.
    byte_view read(uint32_t offset, byte_span buffer) const;

private:
    struct frozen_copy {
        view_mode mode;
        uint16_t segment;
        byte_vector bytes;
    };

    bool shows_a_segment() const;
    uint32_t last_first_row() const;
    void point_at_next_instruction();
    byte_view read_live(uint32_t offset, byte_span buffer) const;

    view_mode mode_ = view_mode::registers;
    uint16_t segment_ = 0;
    uint16_t start_offset_ = 0;
    uint32_t first_row_ = 0;
    uint32_t rows_per_page_ = 0;
    debug_pages pages_{};
    bool locked_ = false;
    std::optional<frozen_copy> copy_;
};
