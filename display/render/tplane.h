// The text renderer: from text memory and the font image into the text line buffer, a row at a time.
#pragma once

#include <cstdint>

// Bits of `text_blink::update`: what is to be looked at before the next rendering.
inline constexpr uint8_t blink_update_cursor = 0x01;
inline constexpr uint8_t blink_update_characters = 0x02;

struct text_blink {
    uint8_t frames;  // since the last step
    uint8_t steps;
    uint8_t update;
    uint8_t user_characters_shown;
    uint8_t reserved0;
    uint8_t cursor_visible;
    uint8_t cursor_shown;  // as it was last marked for drawing
    uint8_t blink_seen;    // a cell on the screen blinks
    uint8_t blink_phase;   // nonzero while blinking characters are visible
    uint8_t reserved1;
    uint16_t cursor_cell;
};
static_assert(sizeof(text_blink) == 12);  // saved byte for byte; any value is valid
extern text_blink text_blink_state;

// Every frame: runs the clock by which the cursor and the characters blink.
void tplane_count_frame();

// Marks the cells that the clock or a move of the cursor has changed.
void tplane_update_cursor();

// Draws every row, or those that `tram_dirty` marks, and clears the marks. 40 or 80 columns, as the mode is.
void tplane_render(bool redraw_all);

// Draws monochrome graphics into a page's line buffer, each dot in the colour of the text cell over it. It
// reads the marks of the text too, and so comes before tplane_render.
void tplane_render_mono(unsigned page, bool redraw_all);
