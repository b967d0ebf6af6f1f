// The blinking of the cursor and of characters. The cursor changes with every step of the clock; characters
// vanish for one step in four.
#include <utility>

#include "display/hardware/gdc/gdc.h"
#include "display/hardware/text_memory.h"
#include "display/render/tplane.h"

text_blink text_blink_state;

namespace {

constexpr text_blink& blink = text_blink_state;

// Bits of the first two bytes of CSRFORM.
constexpr uint16_t cursor_displayed = 0x0080;
// When set, the cursor is shown at every step.
constexpr uint16_t cursor_steady = 0x2000;

unsigned frames_per_step() {
    // The five bits straddle the second and third bytes, hence the word read from offset 1. A rate
    // of 12 gives 24 frames a step, and 0 counts as 32.
    const unsigned rate = bit_field(gdc.master.get<uint16_t>(gdc_param::csrform + 1), 6, 5);
    return rate == 0 ? 64 : 2 * rate;
}

void mark_cursor_cell() {
    // The cursor's address is a 16-bit register and may lie beyond the text memory, where there is
    // no cell to mark.
    if (blink.cursor_shown && blink.cursor_cell < text_cell_count) text_mark_dirty(blink.cursor_cell);
}

void update_cursor() {
    const auto form = gdc.master.get<uint16_t>(gdc_param::csrform);
    const auto cell = gdc.master.get<uint16_t>(gdc_param::csrw);
    blink.cursor_visible = (form & cursor_displayed) && ((form & cursor_steady) || blink.steps % 2 == 1);
    if (blink.cursor_visible == blink.cursor_shown && cell == blink.cursor_cell) return;
    // Marked before and after the change: the old cell must lose the cursor and the new one must
    // get it.
    mark_cursor_cell();
    blink.cursor_shown = blink.cursor_visible;
    blink.cursor_cell = cell;
    mark_cursor_cell();
}

void update_characters() {
    blink.blink_phase = blink.steps % 4 != 0;
    // The full scan runs only if a blinking cell was seen before. It sets the flag again on
    // finding one; after a scan without any, nothing in these functions does.
    if (!std::exchange(blink.blink_seen, false)) return;
    for (uint32_t cell = 0; cell < text_cell_count; ++cell) {
        if (!(text_attribute_at(cell) & text_attribute::blink)) continue;
        text_mark_dirty(cell);
        blink.blink_seen = true;
    }
}

}  // namespace

void tplane_count_frame() {
    if (++blink.frames < frames_per_step()) return;
    blink.frames = 0;
    ++blink.steps;
    // Characters vanish at step 0 of four and return at step 1; steps 2 and 3 change nothing for
    // them. Requests add up until `tplane_update_cursor` takes them.
    blink.update |= blink_update_cursor | bits_if(blink.steps % 4 < 2, blink_update_characters);
}

void tplane_update_cursor() {
    const uint8_t update = std::exchange(blink.update, 0);
    if (update & blink_update_cursor) update_cursor();
    if (update & blink_update_characters) update_characters();
}
