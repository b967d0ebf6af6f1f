/*
 * Lets the guest read font patterns, and write user-defined ones, through ports or a memory
 * window. Port writes set code, half and line in `cgrom`; after each of them `aim_window` works
 * out anew which glyph halves the window shows and keeps their offsets in `cgwin`. Window accesses
 * use only those offsets, while the pattern port finds its byte from `cgrom` itself. Both set
 * `cgwin_font_written` when they write to the image.
 */
#include "display/hardware/cgrom.h"

#include "display/font/font.h"
#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"
#include "machine/core/ioport.h"

cgrom_state cgrom;
cgwin_state cgwin;

namespace {

constexpr uint32_t no_window = font::kanji(0x7F, 0x7F) + font::right_half;  // no character is there
constexpr uint8_t line_bits = 0x1F;
constexpr uint8_t line_left_half = 0x20;

// Double-byte codes keep the row in the low byte, whose bit 7 is ignored here, and the cell in the
// high one.
unsigned selected_row() {
    return bit_field(cgrom.code, 0, 7);
}

bool is_single_byte() {
    return high_byte(cgrom.code) == 0;
}

uint32_t selected_kanji() {
    return font::kanji(selected_row(), high_byte(cgrom.code));
}

// These rows show one half at a time in the window.
bool is_shown_by_halves(unsigned row) {
    constexpr unsigned last_symbol_row = 0x0F, last_row = 0x5F;
    return within(row, font::rule_row, last_symbol_row) || within(row, font::first_user_row, last_row);
}

// Starts from an empty, read-only window, so a case below that sets one offset leaves the other at
// `no_window`. Runs only on writes to the code and line ports: a new font size in `mode_ff1` shows
// at the next such write.
void aim_window() {
    cgwin.left_offset = cgwin.right_offset = no_window;
    cgwin.flags &= ~cgwin_writable;
    if (grcg.charger_type < charger::linked_grcg) return;

    if (is_single_byte()) {
        const uint32_t glyphs = gdc.mode_ff1 & ff1::font_8x16 ? font::ank_8x16 : font::ank_8x8;
        cgwin.right_offset = glyphs + cgrom.code * font::glyph_size;
    } else if (font::is_half_width_row(selected_row())) {
        if (cgrom.half == 0) cgwin.right_offset = selected_kanji();
    } else if (is_shown_by_halves(selected_row())) {
        cgwin.right_offset = selected_kanji() + cgrom.half;
        cgwin.flags |= bits_if(font::is_user_row(selected_row()), cgwin_writable);
    } else {
        cgwin.left_offset = selected_kanji();
        cgwin.right_offset = selected_kanji() + font::right_half;
    }
}

uint8_t& window_byte(uint32_t address) {
    return fontrom_image[(address % 2 ? cgwin.right_offset : cgwin.left_offset) +
                         address / 2 % font::glyph_size];
}

uint8_t& selected_kanji_byte() {
    return fontrom_image[selected_kanji() + cgrom.half + cgrom.line % font::glyph_size];
}

template <unsigned Index>
void write_code(uint16_t, uint8_t value) {
    set_byte(cgrom.code, Index, value);
    aim_window();
}

void write_line(uint16_t, uint8_t value) {
    cgrom.line = value & line_bits;
    // The port bit is set for the left half, but `half` is an offset, where left is 0.
    cgrom.half = value & line_left_half ? 0 : font::right_half;
    aim_window();
}

void write_pattern(uint16_t, uint8_t value) {
    if (!font::is_user_row(selected_row())) return;
    selected_kanji_byte() = value;
    cgwin.flags |= cgwin_font_written;
}

uint8_t read_pattern(uint16_t) {
    if (font::is_half_width_row(low_byte(cgrom.code))) return cgrom.half == 0 ? selected_kanji_byte() : 0;
    if (!is_single_byte()) return selected_kanji_byte();
    if (cgrom.line >= font::glyph_size) return 0;
    return fontrom_image[font::ank_8x16 + cgrom.code * font::glyph_size + cgrom.line];
}

// The two user rows are neighbours in the font image, so each piece holds a half of two characters.
void for_each_user_piece(auto visit) {
    // Saving and loading both go through this loop, so the order of the pieces is part of the
    // state file's format.
    for (const uint32_t half : {0u, font::right_half}) {
        for (unsigned cell = 0; cell < 0x80; ++cell)
            visit(
                fontrom_image.subspan(font::kanji(font::first_user_row, cell) + half, 2 * font::glyph_size));
    }
}

}  // namespace

uint8_t cgwin_read(uint32_t address) {
    return window_byte(address);
}

void cgwin_write(uint32_t address, uint8_t value) {
    if (address % 2 == 0 || !(cgwin.flags & cgwin_writable)) return;
    window_byte(address) = value;
    cgwin.flags |= cgwin_font_written;
}

void cgrom_reset() {
    cgwin = {no_window, no_window, 0, {}};
    // The selection outlives a reset, unless a state file that was refused has left it.
    if (!cgrom_state_is_valid()) cgrom = {};
}

void cgrom_bind() {
    ioport_attach_out_lowdecode(
        0xA1, every_second_port,
        {write_code<1>, write_code<0>, write_line, nullptr, write_pattern, nullptr, nullptr, nullptr});
    ioport_attach_in_lowdecode(0xA9, 0xFF, {read_pattern});
}

bool cgrom_state_is_valid() {
    return cgrom.code <= UINT16_MAX && (cgrom.half & ~font::right_half) == 0 && cgrom.line <= line_bits;
}

bool cgwin_state_is_valid() {
    // Checking the larger offset is enough for both. `window_byte` does not check them again.
    return range_fits(std::max(cgwin.left_offset, cgwin.right_offset), font::glyph_size, font::image_size);
}

int cgrom_save_user_characters(statefile_handle& section) {
    for_each_user_piece([&](byte_view piece) { statefile_write(section, piece); });
    return statefile_ok;
}

int cgrom_load_user_characters(statefile_handle& section) {
    int result = statefile_ok;
    // A failed piece does not stop the loop; the or keeps its result.
    for_each_user_piece([&](byte_span piece) { result |= statefile_read(section, piece); });
    return result;
}
