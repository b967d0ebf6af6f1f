#include "display/hardware/gdc/gdc_draw.h"

#include <bit>
#include <cmath>

#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/gdc/gdc_pen.h"
#include "display/hardware/planes.h"
#include "machine/core/event.h"
#include "machine/core/settings.h"

namespace {

constexpr uint16_t solid = 0xFFFF;
constexpr uint32_t longest_character_side = 768;
constexpr int32_t longest_backlog_seconds = 10;

// The counts of VECTW have 14 bits.
uint32_t count_of(uint32_t parameter) {
    return bit_field(parameter, 0, 14);
}

// A dot takes 0.72 microseconds; a batch of them takes a whole number of base clocks.
void charge_dots(int64_t dots) {
    constexpr int64_t start_clocks = 30, dots_per_batch = 15625;
    const int64_t multiple = pccore_config.clock_multiple;
    const int64_t clocks_per_batch = pccore_config.is_8mhz_family() ? 22464 : 27648;
    gdcdraw_set_busy(start_clocks * multiple + dots * clocks_per_batch * multiple / dots_per_batch);
}

// ---- Directions

struct step {
    int dx;
    int dy;
};

gdc_point moved(gdc_point from, step way, int times = 1) {
    return from.moved(way.dx * times, way.dy * times);
}

step direction(unsigned number) {
    constexpr step steps[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    return steps[number & figure::direction];
}

// Lines and arcs stay inside the octant from their direction to the next. They move along its straight side
// with every dot, and now and then towards its diagonal one.
gdc_point in_octant(gdc_point start, unsigned octant, int along, int aside) {
    const bool starts_straight = octant % 2 == 0;
    const step major = direction(starts_straight ? octant : octant + 1);
    const step minor = direction(starts_straight ? octant + 2 : octant - 1);
    return moved(moved(start, major, along), minor, aside);
}

// How far a circle has bent away from its tangent, in 32768ths of its radius, at 4097 places of an octant.
const auto gdcdraw_circle_table = [] {
    std::array<uint16_t, 4097> table;
    for (unsigned i = 0; i < table.size(); ++i) {
        const double sine = i * 0.70710678118654 / 4096;
        table[i] = static_cast<uint16_t>((1 - std::sqrt(1 - sine * sine)) * 32768);
    }
    return table;
}();

// ---- Characters and pattern lines

unsigned zoom_factor() {
    return bit_field(gdc.slave.params[gdc_param::zoom], 0, 4) + 1;
}

// One line of a magnified pattern, lowest bit first. The result is the pattern as it has been turned.
template <typename Pattern>
Pattern stroke(gdcdraw_ctx& pen, gdc_point at, const gdc_vector& vectw, Pattern pattern) {
    const step way = direction(vectw.type);
    const unsigned zoom = zoom_factor();
    const uint32_t width = std::min(count_of(vectw.d - 1) + 1, longest_character_side);
    for (uint32_t column = 0; column < width; ++column) {
        if (pattern & 1) {
            for (unsigned i = 0; i < zoom; ++i) gdcdraw_dot(pen, moved(at, way, i));
        }
        at = moved(at, way, zoom);
        pattern = std::rotr(pattern, 1);
    }
    return pattern;
}

// ---- Commands

uint32_t cursor_address() {
    return gdc.slave.get<uint32_t>(gdc_param::csrw);
}

write_mode last_write_mode() {
    return static_cast<write_mode>(bit_field(gdc.slave.params[gdc_param::wdat_command], 0, 2));
}

// FIGD and GCHRD differ in their pattern, and in what they make of `figure::character`.
void draw_figures(uint16_t pattern, auto draw_character, auto character_pattern) {
    const auto vectw = gdc.slave.get<gdc_vector>(gdc_param::vectw);
    const uint32_t ead = cursor_address();
    const write_mode mode = last_write_mode();
    if (vectw.type & figure::line) gdcdraw_line(ead, vectw, pattern, mode);
    if (vectw.type & figure::character) draw_character(ead, vectw, character_pattern, mode);
    if (vectw.type & figure::arc) gdcdraw_arc(ead, vectw, pattern, mode);
    if (vectw.type & figure::rectangle) gdcdraw_rect(ead, vectw, pattern, mode);
    gdc_vector_defaults(gdc.slave);
}

uint16_t modified_word(uint16_t word, uint16_t data, uint16_t mask, write_mode mode) {
    switch (mode) {
    case write_mode::replace: return (word & ~mask) | (data & mask);
    case write_mode::complement: return word ^ (data & mask);
    case write_mode::clear: return word & ~(data & mask);
    default: return word | (data & mask);
    }
}

}  // namespace

void gdcdraw_line(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode) {
    gdcdraw_ctx pen = gdcdraw_begin(ead, pattern, mode);
    const uint32_t length = count_of(vectw.dc);
    gdcdraw_dot(pen, pen.start);
    for (uint32_t i = 1; i <= length; ++i) {
        // D1 is twice the rise, which leaves a bit for rounding.
        gdcdraw_dot(pen, in_octant(pen.start, vectw.type, i, (i * vectw.d1 / length + 1) / 2));
    }
    charge_dots(pen.dot_count);
}

void gdcdraw_arc(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode) {
    constexpr uint32_t scale = 10000, root_2 = 14142;
    constexpr uint32_t table_steps = 4096, table_one = 32768;
    gdcdraw_ctx pen = gdcdraw_begin(ead, pattern, mode);
    const uint32_t radius = count_of(vectw.d);
    const uint32_t octant_length = (radius * scale + root_2 - 1) / root_2;
    if (octant_length == 0) {
        gdcdraw_dot(pen, pen.start);
    } else {
        for (uint32_t i = count_of(vectw.dm); i <= std::min(count_of(vectw.dc), octant_length); ++i) {
            const uint32_t bend = gdcdraw_circle_table[i * table_steps / octant_length];
            gdcdraw_dot(pen,
                        in_octant(pen.start, vectw.type, i, (radius * bend + table_one / 2) / table_one));
        }
    }
    charge_dots(pen.dot_count);
}

void gdcdraw_rect(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode) {
    gdcdraw_ctx pen = gdcdraw_begin(ead, pattern, mode);
    gdc_point at = pen.start;
    for (unsigned side = 0; side < 4; ++side) {
        for (uint32_t left = count_of(side % 2 == 0 ? vectw.d : vectw.d2); left > 0; --left) {
            gdcdraw_dot(pen, at);
            at = moved(at, direction(vectw.type + 2 * side));
        }
    }
    charge_dots(pen.dot_count);
}

void gdcdraw_pattern_line(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode) {
    gdcdraw_ctx pen = gdcdraw_begin(ead, solid, mode);
    if (vectw.type & figure::slanted) pattern = reverse_bits(pattern);
    for (unsigned line = 0; line < zoom_factor(); ++line)
        pattern = stroke(pen, moved(pen.start, direction(vectw.type + 2), line), vectw, pattern);
    charge_dots(pen.dot_count);
}

void gdcdraw_gchar(uint32_t ead, const gdc_vector& vectw, std::span<const uint8_t, 8> rows, write_mode mode) {
    gdcdraw_ctx pen = gdcdraw_begin(ead, solid, mode);
    const step next_line = direction(vectw.type + (vectw.type & figure::slanted ? 1 : 2));
    const unsigned zoom = zoom_factor();
    const uint32_t height = std::min(count_of(vectw.dc) + 1, longest_character_side);
    for (uint32_t line = 0; line < height * zoom; ++line)
        stroke(pen, moved(pen.start, next_line, line), vectw, rows[7 - line / zoom % 8]);
    charge_dots(pen.dot_count);
}

void gdcdraw_vector_params(gdc_vector& vectw, int x1, int y1, int x2, int y2) {
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    unsigned octant;
    if (x1 == x2) {
        octant = y1 <= y2 ? 7 : 3;
    } else {
        octant = x1 < x2 ? (y1 < y2 ? 0 : 2) : (y1 <= y2 ? 6 : 4);
        octant += octant % 4 == 0 ? width >= height : width <= height;
    }
    const int major = std::max(width, height);
    const int minor = std::min(width, height);
    vectw.type = figure::line | octant;
    vectw.dc = major;
    vectw.d = 2 * minor - major;
    vectw.d2 = 2 * minor - 2 * major;
    vectw.d1 = 2 * minor;
}

void gdcdraw_figure() {
    const auto pattern = gdc.slave.get<uint16_t>(gdc_param::pattern);
    draw_figures(pattern, gdcdraw_pattern_line, pattern);
}

void gdcdraw_gchar_command() {
    const auto rows = gdc.slave.get<std::array<uint8_t, 8>>(gdc_param::pattern);
    draw_figures(make_word(rows.back(), rows.back()), gdcdraw_gchar, rows);
}

// Unlike a figure, this passes by the charger and the EGC.
void gdcdraw_wdat() {
    constexpr uint16_t lanes_by_type[] = {0xFFFF, 0x0000, 0x00FF, 0xFF00};
    const uint16_t lanes = lanes_by_type[bit_field(gdc.slave.params[gdc_param::wdat_command], 3, 2)];
    if (lanes == 0) return;

    const uint16_t data = gdc.slave.get<uint16_t>(gdc_param::wdat_data) << std::countr_zero(lanes);
    const uint16_t mask = gdc.slave.get<uint16_t>(gdc_param::mask) & lanes;
    const uint32_t words = gdc.slave.get<gdc_vector>(gdc_param::vectw).dc + 1;
    const uint32_t ead = cursor_address();
    const unsigned page = gdc_display_flags.draw_page;
    for (uint32_t i = 0; i < words; ++i) {
        const uint32_t offset = 2 * (ead + i) % mem::plane_size;
        uint8_t* const word = vram_at(page, gdcdraw_plane_address(ead) + offset);
        store_le<uint16_t>(word, modified_word(load_le<uint16_t>(word), data, mask, last_write_mode()));
        vram_mark_dirty(page, offset, 2);
    }
    charge_dots(words);
}

// The scheduler saturates a time that is too long. Figures appear at once, so a program that never waits for
// them could ask for hours of drawing within one frame: when it is far ahead, it is held up as a full FIFO
// would.
void gdcdraw_set_busy(int64_t clocks) {
    const int32_t second = pccore_config.cpu_clock_hz;
    const int32_t backlog = std::max(event_clocks_until(event_id::gdc_drawing), 0);
    if (backlog > longest_backlog_seconds * second) cpu_clocks_left = std::min(cpu_clocks_left, -second / 16);
    clocks += backlog;
    gdc.draw_busy = gdc_status_drawing;
    event_schedule(event_id::gdc_drawing, clocks, gdcdraw_done_event, event_from::now);
}

void gdcdraw_done_event() {
    gdc.draw_busy = 0;
}
