/*
 * Copies glyphs between guest memory and the font image. Both directions let find_glyph turn a
 * code into a place and size and then walk the bytes in the same order. Reading puts a size header
 * first; writing skips the header, as the code alone decides the size.
 */
#include "display/font/font.h"
#include "display/hardware/cgrom.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/service.h"

namespace {

// A code's high byte is a JIS first byte, or one of these.
constexpr uint8_t set_ank_8x8 = 0x00;
constexpr uint8_t set_ank_8x16 = 0x80;
constexpr uint8_t first_half_width_row = 0x29;
constexpr uint8_t last_half_width_row = 0x2B;
constexpr uint8_t first_jis_row = 0x20;

constexpr uint16_t header_size = 2;

struct glyph {
    uint32_t place;  // in the font image
    uint8_t height;  // in units of 8 dots
    uint8_t width;

    // A full-width kanji takes 8 * 2 * 2 = 32 bytes.
    unsigned size() const { return 8 * height * width; }

    // The guest has the halves of a line side by side.
    uint8_t& byte(unsigned index) const {
        return fontrom_image[place + index / width + index % width * font::right_half];
    }
};

glyph find_glyph(uint16_t code) {
    const uint8_t row = high_byte(code), cell = low_byte(code);
    if (row == set_ank_8x8) return {font::ank_8x8 + cell * font::glyph_size, 1, 1};
    if (row == set_ank_8x16) return {font::ank_8x16 + cell * font::glyph_size, 2, 1};
    const bool is_half_width = row >= first_half_width_row && row <= last_half_width_row;
    return {font::kanji(row - first_jis_row, cell), 2, uint8_t(is_half_width ? 1 : 2)};
}

}  // namespace

void crtbios_read_font(uint16_t code, uint16_t segment, uint16_t offset) {
    const glyph found = find_glyph(code);
    segoff_write16(segment, offset, make_word(found.height, found.width));
    for (unsigned i = 0; i < found.size(); ++i)
        segoff_write8(segment, offset + header_size + i, found.byte(i));
}

void crtbios_write_font(uint16_t code, uint16_t segment, uint16_t offset) {
    // Clearing the lowest bit lets a pair of neighbouring rows through; other codes are ignored,
    // so the rest of the font stays as it is.
    if ((high_byte(code) & ~1u) != first_jis_row + font::first_user_row) return;
    const glyph found = find_glyph(code);
    for (unsigned i = 0; i < found.size(); ++i)
        found.byte(i) = segoff_read8(segment, offset + header_size + i);
    cgwin.flags |= cgwin_font_written;
}
