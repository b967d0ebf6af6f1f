// Figures and graphic characters, drawn by the slave GDC from a block at DS:BX. CH chooses where:
//
//   01------  200 lines further down
//   --xx----  plane B, R or G in the block's write mode; 11: all three, in the block's colour
#include <algorithm>
#include <cstdlib>

#include "display/hardware/gdc/gdc.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/service.h"

namespace {

enum class shape : uint8_t { old_box, line, box, circle, arc };

struct drawing_block {
    uint8_t colour;
    uint8_t reserved0;
    uint8_t mode;
    uint8_t direction;
    uint8_t palette[4];
    uint16_t x1, y1;
    uint16_t length;  // of an arc; the width of a character
    uint8_t reserved1[8];
    uint16_t x2, y2;
    uint16_t hidden_dots;  // at the start of an arc
    uint16_t radius;
    uint16_t height;  // of a character
    std::array<uint8_t, 8> pattern;
    shape kind;
    uint8_t reserved2;

    uint8_t vector_type(uint8_t figure_bit) const { return (direction & figure::direction) | figure_bit; }
};
static_assert(sizeof(drawing_block) == 42);

constexpr uint16_t vector_mask = 0x3FFF;
constexpr unsigned all_planes = 3;

gdc_vector line_vector(const drawing_block& block) {
    gdc_vector vector;
    gdcdraw_vector_params(vector, block.x1, block.y1, block.x2, block.y2);
    return vector;
}

gdc_vector arc_vector(const drawing_block& block) {
    const uint16_t d = block.radius - 1;
    return {block.vector_type(figure::arc),
            block.length,
            d,
            uint16_t(d >> 1),
            vector_mask,
            block.kind == shape::arc ? block.hidden_dots : uint16_t{0}};
}

// The two points are opposite corners. In the odd directions the box stands on one of them.
gdc_vector box_vector(const drawing_block& block) {
    const int width = std::abs(block.x2 - block.x1), height = std::abs(block.y2 - block.y1);
    const int first_sides[] = {height, (width - height) >> 1, width, (height - width) >> 1};
    const int second_sides[] = {width, (width + height) >> 1, height, (width + height) >> 1};
    const uint16_t d = first_sides[block.direction % 4] & vector_mask;
    return {block.vector_type(figure::rectangle),        3,      d,
            uint16_t(second_sides[block.direction % 4]), 0xFFFF, d};
}

gdc_vector character_vector(const drawing_block& block) {
    gdc_vector vector{.type = block.vector_type(figure::character), .dc = 7, .d = 7};
    if (block.length != 0) {
        vector.dc = (block.height - 1) & vector_mask;
        vector.d = block.length;
    }
    return vector;
}

// Runs one of the engine's routines in the chosen planes, and leaves the GDC as its commands would have.
void draw(const drawing_block& block, auto routine, const gdc_vector& vector, const auto& pattern) {
    const uint32_t y = block.y1 + (bit_field(guest::ch, 6, 2) == 1 ? 200 : 0);
    const auto draw_plane = [&](unsigned plane, write_mode mode) {
        const uint32_t address = drawing_address(plane, block.x1, y);
        routine(address, vector, pattern, mode);
        std::copy_n(bytes_of(address).begin(), 3, &gdc.slave.params[gdc_param::csrw]);
        work_area::graphics_state.copy(work_area::last_write_mode, uint8_t(mode));
    };

    if (const unsigned chosen = bit_field(guest::ch, 4, 2); chosen != all_planes) {
        draw_plane(chosen, write_mode(bit_field(block.mode, 0, 2)));
    } else {
        for (unsigned plane = 0; plane < all_planes; ++plane)
            draw_plane(plane, bit_is_set(block.colour, plane) ? write_mode::set : write_mode::clear);
    }
    gdc.slave.params[gdc_param::vectw] = vector.type;
    gdc_vector_defaults(gdc.slave);
}

drawing_block begin_drawing(size_t pattern_size) {
    gdc_flush_fifo(gdc.slave);
    const auto block = read_guest_record<drawing_block>(guest::ds, guest::bx);
    segoff_write_block(0, work_area::last_pattern, byte_view(block.pattern).first(pattern_size));
    return block;
}

}  // namespace

void crtbios_draw_figure() {
    const drawing_block block = begin_drawing(2);
    const uint16_t pattern = drawing_pattern(block.pattern[0], block.pattern[1]);
    switch (block.kind) {
    case shape::line: return draw(block, gdcdraw_line, line_vector(block), pattern);
    case shape::old_box:
    case shape::box: return draw(block, gdcdraw_rect, box_vector(block), pattern);
    case shape::circle:
    case shape::arc: return draw(block, gdcdraw_arc, arc_vector(block), pattern);
    }
}

void crtbios_draw_character() {
    const drawing_block block = begin_drawing(8);
    std::array<uint8_t, 8> rows;
    std::ranges::transform(block.pattern, rows.begin(), reverse_bits<uint8_t>);
    gdc.slave.set<decltype(rows)>(gdc_param::pattern, rows);
    draw(block, gdcdraw_gchar, character_vector(block), rows);
}
