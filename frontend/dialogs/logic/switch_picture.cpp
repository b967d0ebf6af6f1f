/*
 * Draws a board's switches and jumpers into a BMP image and turns clicks on that image into
 * changes of the bits behind them. Both walk the same list of parts and visit each part's kind:
 * one visitor paints it from the current bits, the other writes new bits for the clicked cell.
 * Nothing is kept between calls, so after a click the image has to be made again to show the
 * result. Both use the same helpers to turn columns and rows into bit numbers, so a change there
 * moves drawing and clicks together.
 */
#include "frontend/dialogs/logic/switch_picture.h"

#include <algorithm>
#include <string>

#include "support/bits.h"

namespace {

constexpr int part_rows = 2;
constexpr int text_height = 5;
constexpr uint8_t jumper_colour = 0;

// Turns a column into a bit number or a value, and back.
int counted(int index, int columns, bool from_the_right) {
    return from_the_right ? columns - 1 - index : index;
}

// Row 0, the upper one, is bit 1 and row 1 is bit 0.
unsigned bit_of_row(int row) {
    return part_rows - 1 - row;
}

void fill(const pixel_buffer& buffer, point origin, extent size, uint8_t colour) {
    pixel_fill_rect(buffer, rect_at(origin, size), colour);
}

void outline(const pixel_buffer& buffer, point origin, extent size, int thickness, uint8_t colour) {
    fill(buffer, origin, {size.x, thickness}, colour);
    fill(buffer, origin, {thickness, size.y}, colour);
    fill(buffer, {origin.x, origin.y + size.y - thickness}, {size.x, thickness}, colour);
    fill(buffer, {origin.x + size.x - thickness, origin.y}, {thickness, size.y}, colour);
}

// ---- Drawing

struct part_painter {
    const pixel_buffer& buffer;
    const switch_picture& picture;
    const board_part& part;
    const board_colours& colours = picture.colours;

    // A pixel of one of the part's cells.
    point at(int column, int row, point offset = {}) const {
        return {(part.first_cell.x + column) * picture.cell + offset.x,
                (part.first_cell.y + row) * picture.cell + offset.y};
    }

    // With the line that closes them on the right and below.
    extent cells(int columns, int rows) const {
        return {columns * picture.cell + 1, rows * picture.cell + 1};
    }

    void centred_text(std::string_view text, point origin, int columns, uint8_t colour) const {
        const int margin = (cells(columns, 0).x - pixel_text_width(text, pixel_font::tiny)) / 2;
        pixel_draw_text(buffer, origin.x + margin, origin.y, text, colour, pixel_font::tiny);
    }

    void labels() const {
        centred_text(part.heading, at(0, 0, {0, -text_height - 1}), part.columns, colours.text);
        // A single text is centred under the whole part; otherwise each text gets one column.
        const int columns_each = part.legend.size() == 1 ? part.columns : 1;
        for (int column = 0; const std::string_view text : part.legend)
            centred_text(text, at(column++, part_rows, {0, 2}), columns_each, colours.text);
    }

    void pins() const {
        fill(buffer, at(0, 0), cells(part.columns, part_rows), colours.pin_base);
        for (int column = 0; column < part.columns; ++column) {
            for (int row = 0; row < part_rows; ++row)
                fill(buffer, at(column, row, {3, 3}), {4, 4}, colours.pin);
        }
    }

    void picture_jumper_v(int column) const { outline(buffer, at(column, 0), cells(1, 2), 2, jumper_colour); }
    void picture_jumper_h(int column, int row) const {
        outline(buffer, at(column, row), cells(2, 1), 2, jumper_colour);
    }

    // The body reaches as far as it must to hold the switches' numbers.
    void operator()(const switch_bank& bank) const {
        const auto [height, top_when_set, top_when_clear] = picture.lever;
        const int slot_top = std::min(top_when_set, top_when_clear);
        const int slot_end = std::max(top_when_set, top_when_clear) + height;
        const int body_top = slot_top - 4;
        const int body_end = slot_end + text_height + 2;
        const int width = picture.cell - 2;
        fill(buffer, at(0, 0, {-2, body_top}), {part.columns * picture.cell + 4, body_end - body_top},
             colours.bank);
        for (int column = 0; column < part.columns; ++column) {
            // With eight columns and highest_first, column 0 shows bit 7, yet the number printed
            // below it is still 1.
            const bool is_set =
                bit_is_set(bank.bits.get(), counted(column, part.columns, bank.highest_first));
            fill(buffer, at(column, 0, {1, slot_top}), {width, slot_end - slot_top}, colours.slot);
            fill(buffer, at(column, 0, {1, is_set ? top_when_set : top_when_clear}), {width, height},
                 colours.lever);
            centred_text(std::to_string(column + 1), at(column, 0, {0, slot_end + 1}), 1, colours.bank_text);
        }
    }

    void operator()(const jumper_row& row) const {
        pins();
        for (int column = 0; column < part.columns; ++column) {
            if (bit_is_set(row.bits.get(), column)) picture_jumper_v(column);
        }
    }

    void operator()(const jumper_selector& selector) const {
        pins();
        // Limits the value for drawing only: with five columns a stored 7 is drawn at place 4, and
        // stays 7 until a click.
        const int value = std::min<int>(selector.value.get(), part.columns - 1);
        picture_jumper_v(counted(value, part.columns, selector.highest_first));
    }

    void operator()(const jumper_pair& pair) const {
        pins();
        // A set bit covers pins 0 and 1, a clear one pins 1 and 2, so the middle pin is covered
        // either way.
        for (int row = 0; row < part_rows; ++row)
            picture_jumper_h(bit_is_set(pair.bits.get(), bit_of_row(row)) ? 0 : 1, row);
    }
};

// ---- Clicks

void flip(setting_field bits, unsigned number) {
    bits.set(bits.get() ^ bit(number));
}

struct part_click {
    int columns;
    int column;
    int row;

    void operator()(const switch_bank& bank) const {
        flip(bank.bits, counted(column, columns, bank.highest_first));
    }

    void operator()(const jumper_row& jumpers) const {
        if (jumpers.fitted == jumper_row::any) return flip(jumpers.bits, column);
        // Setting the whole field to one bit takes the jumper off every other column. If that
        // changed nothing, the click was on the jumper already there: at_most_one then removes it,
        // while exactly_one leaves it.
        const bool moved = jumpers.bits.set(bit(column));
        if (!moved && jumpers.fitted == jumper_row::at_most_one) jumpers.bits.set(0);
    }

    void operator()(const jumper_selector& selector) const {
        selector.value.set(counted(column, columns, selector.highest_first));
    }

    // A jumper moves when the pin that it leaves free is clicked, or the middle one.
    void operator()(const jumper_pair& pair) const {
        // The outer pin under the jumper: pin 0 for a set bit, pin 2 of three for a clear one. A
        // click there does nothing unless any_pin_flips, while the middle or the free pin moves
        // the jumper across.
        const int covered_end = bit_is_set(pair.bits.get(), bit_of_row(row)) ? 0 : columns - 1;
        if (pair.any_pin_flips || column != covered_end) flip(pair.bits, bit_of_row(row));
    }
};

}  // namespace

byte_vector switch_picture::bmp_file_image() const {
    return bmp4_draw(size.x, size.y, palette, [&](const pixel_buffer& buffer) {
        fill(buffer, {}, size, colours.board);
        outline(buffer, {}, size, 1, colours.bank);
        for (const board_part& part : parts) {
            const part_painter painter{buffer, *this, part};
            std::visit(painter, part.kind);
            painter.labels();
        }
    });
}

void switch_picture::click(point pixel) const {
    for (const board_part& part : parts) {
        // Counts whole cells from the part's corner: with 9-pixel cells and a part that starts at
        // cell 2, x = 30 is cell 3 and so column 1. The line that closes a part on the right or
        // below already belongs to the next cell and does not hit it.
        const int column = pixel.x / cell - part.first_cell.x;
        const int row = pixel.y / cell - part.first_cell.y;
        if (within(column, 0, part.columns - 1) && within(row, 0, part_rows - 1))
            std::visit(part_click{part.columns, column, row}, part.kind);
    }
}
