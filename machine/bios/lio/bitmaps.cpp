// GET and PUT. A bitmap is its width and height, a word each, and then its rows; a row is whole bytes, and in
// a colour bitmap there is one for each plane in turn.
#include "machine/bios/crt/crt.h"
#include "machine/bios/lio/lio.h"

using enum lio_result;

namespace {

constexpr uint16_t header_size = 4;
constexpr int get_clocks_per_byte = 12;
constexpr int put_clocks_per_byte = 30;  // of each pass over a row

struct bitmap_size {
    uint16_t width, height;

    unsigned row_bytes() const { return (width + 7) / 8; }
    unsigned plane_bytes() const { return row_bytes() * height; }

    // The dots of a row's byte that lie within the width.
    uint8_t dots_in(unsigned index) const { return 0xFF00 >> std::min(width - 8 * index, 8u); }
};

struct buffer_parameters {
    uint16_t offset, segment, size;
};

enum class operation : uint8_t { pset, preset, bit_or, bit_and, bit_xor };

struct put_style {
    operation how;
    uint8_t has_colours;
    uint8_t foreground, background;
};

uint8_t combine(operation how, uint8_t screen, uint8_t dots) {
    switch (how) {
    case operation::pset: return dots;
    case operation::preset: return ~dots;
    case operation::bit_or: return screen | dots;
    case operation::bit_and: return screen & dots;
    default: return screen ^ dots;
    }
}

// A row takes the time of one pass for the foreground and one for the background, but none for a pass that
// would change nothing.
int passes(operation how, bool foreground, bool background) {
    if (how <= operation::preset) return 2;
    return how == operation::bit_and ? !foreground + !background : foreground + background;
}

void put_row(lio_context& context, unsigned plane, int x, int y, bitmap_size size, guest_byte row,
             const put_style& style) {
    const bool foreground = context.has_ink(style.foreground, plane);
    const bool background = context.has_ink(style.background, plane);
    uint8_t* const screen = context.byte_at(plane, x, y);
    for (unsigned i = 0; i < size.row_bytes(); ++i) {
        const uint8_t pattern = row[i];
        const uint8_t dots = bits_if(foreground, pattern) | bits_if(background, ~pattern);
        // Unless x is a multiple of 8, the byte covers parts of two on the screen.
        const auto spread = [x](uint8_t bits) { return uint16_t(bits << 8 >> x % 8); };
        for (const unsigned half : {0, 1}) {
            uint8_t& target = screen[i + half];
            copy_bits(target, byte_at(spread(size.dots_in(i)), 1 - half),
                      combine(style.how, target, byte_at(spread(dots), 1 - half)));
        }
    }
    context.mark_dirty(x, y, size.row_bytes() + 1);
    context.drawing_clocks +=
        put_clocks_per_byte * size.row_bytes() * passes(style.how, foreground, background);
}

lio_result put(lio_context& context, lio_point at, bitmap_size size, guest_byte rows, put_style style,
               bool is_colour) {
    if (style.how > operation::bit_xor) return illegal_call;
    if (!context.clip.contains({at.x, at.y, at.x + size.width - 1, at.y + size.height - 1}))
        return illegal_call;
    if (is_colour) {
        style.foreground = 0x0F;
        style.background = 0;
    } else if (!style.has_colours) {
        style.foreground = context.work.foreground;
        style.background = context.work.background;
    }
    for (unsigned line = 0, row = 0; line < size.height; ++line) {
        for (const unsigned plane : context.planes()) {
            put_row(context, plane, at.x, at.y + line, size,
                    rows[size.row_bytes() * (is_colour ? row++ : line)], style);
        }
    }
    return ok;
}

// ---- Characters

constexpr uint16_t glyph_buffer = 0x104C;  // in the caller's data segment

void copy_own_glyph(uint16_t offset) {
    constexpr uint16_t size_8x16 = 0x0102;
    segoff_write16(guest::ds, glyph_buffer, size_8x16);
    write_guest_record(guest::ds, glyph_buffer + 2,
                       read_guest_record<std::array<uint8_t, 16>>(bios_rom::lio_segment, offset));
}

// Single-byte codes come from the half-width kanji rows where those have them. 1xxh is the 8 x 8 glyph of xx.
void fetch_glyph(uint16_t code) {
    constexpr uint16_t half_width_latin = 0x2900, half_width_kana = 0x2A20;
    constexpr uint16_t first_double_byte = 0x200, first_8x8 = 0x100;
    constexpr uint16_t first_picture = 0x80, first_kana = 0xA0, last_kana = 0xDF;
    const auto read_font = [](uint16_t font_code) { crtbios_read_font(font_code, guest::ds, glyph_buffer); };
    if (code >= first_double_byte) return read_font(code);
    if (code >= first_8x8) return read_font(low_byte(code));
    if (within(code, first_kana, last_kana)) return read_font(half_width_kana + code - first_kana);
    if (code >= first_picture)
        return copy_own_glyph(bios_rom::lio_graphic_glyphs + 16 * bit_field(code, 0, 6));
    if (code == '|') return copy_own_glyph(bios_rom::lio_bar_glyph);
    if (code == '~') return copy_own_glyph(bios_rom::lio_tilde_glyph);
    read_font(half_width_latin + code);
}

}  // namespace

lio_result lio_get(lio_context& context) {
    struct parameters {
        lio_point from, to;
        buffer_parameters buffer;
    };
    const auto [from, to, buffer] = lio_parameters<parameters>();
    const lio_rectangle box{from.x, from.y, to.x, to.y};
    if (box.is_empty() || !context.clip.contains(box)) return illegal_call;
    const bitmap_size size{uint16_t(to.x - from.x + 1), uint16_t(to.y - from.y + 1)};
    const unsigned bytes = size.plane_bytes() * context.planes().size();
    if (buffer.size < header_size + bytes) return illegal_call;

    write_guest_record(buffer.segment, buffer.offset, size);
    uint16_t offset = buffer.offset + header_size;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (const unsigned plane : context.planes()) {
            const uint8_t* const screen = context.byte_at(plane, box.left, y);
            for (unsigned i = 0; i < size.row_bytes(); ++i) {
                const uint8_t dots = high_byte(make_word(screen[i + 1], screen[i]) << box.left % 8);
                segoff_write8(buffer.segment, offset++, dots & size.dots_in(i));
            }
        }
    }
    context.drawing_clocks = get_clocks_per_byte * bytes;
    return ok;
}

// Only the buffer's size tells a colour bitmap from a monochrome one.
lio_result lio_put(lio_context& context) {
    struct parameters {
        lio_point at;
        buffer_parameters buffer;
        put_style style;
    };
    const auto [at, buffer, style] = lio_parameters<parameters>();
    const auto size = read_guest_record<bitmap_size>(buffer.segment, buffer.offset);
    if (buffer.size < header_size + size.plane_bytes()) return illegal_call;
    const bool is_colour = !style.has_colours && buffer.size >= header_size + 3 * size.plane_bytes();
    return put(context, at, size, guest_byte{buffer.offset, buffer.segment}[header_size], style, is_colour);
}

lio_result lio_put_character(lio_context& context) {
    struct parameters {
        lio_point at;
        uint16_t code;
        put_style style;
    };
    const auto [at, code, style] = lio_parameters<parameters>();
    fetch_glyph(code);
    const guest_byte glyph{glyph_buffer, guest::ds};
    return put(context, at, {uint16_t(8 * glyph[1]), uint16_t(8 * glyph[0])}, glyph[2], style, false);
}
