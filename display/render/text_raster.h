// The way of the beam down the text screen. Two chips count rows side by side: the master GDC says which row
// of text memory is shown, and the CRT controller which line of its characters. Smooth scrolling works by
// making them disagree: the first lines of the scroll area are skipped, and the GDC is held back at its end.
#pragma once

#include <cstdint>

// The character line before which the CRT controller ends a row.
int text_row_end();

// Whether a cell of the row that starts at this text address is marked in `tram_dirty`.
bool text_row_is_dirty(uint32_t address);

inline constexpr unsigned text_columns = 80;

class text_raster {
public:
    text_raster();

    // Moves on to the next line of the picture; the first call, to the first.
    void advance();

    uint32_t row_address = 0;
    bool starts_row = false;
    int character_line = 0;  // negative above the glyph

private:
    void enter_area(unsigned index);
    void clock_gdc();
    void clock_crtc();
    void begin_crtc_row();

    // The GDC
    unsigned area_ = 0;
    unsigned area_lines_left_ = 0;
    bool area_entered_ = false;
    uint32_t next_row_address_ = 0;
    unsigned row_lines_left_ = 0;
    unsigned lines_held_ = 0;

    // The CRT controller
    int crtc_line_ = 0;
    unsigned crtc_row_ = 0;
    int scroll_rows_left_ = -1;  // negative outside the scroll area
    unsigned lines_to_skip_ = 0;
};
