// A picture of a board's switches and jumpers. One list of parts gives both what is drawn and what a click
// does, and every part is tied to the bits that it stands for.
#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "frontend/logic/rect.h"
#include "frontend/logic/setting_field.h"
#include "frontend/windows/logic/pixel_kit.h"

// A DIP switch for each bit.
struct switch_bank {
    setting_field bits;
    bool highest_first = false;
};

// A jumper for each bit that is set.
struct jumper_row {
    enum rule { any, exactly_one, at_most_one };
    setting_field bits;
    rule fitted = any;
};

// One jumper, whose place is the value. A value past the last place shows there.
struct jumper_selector {
    setting_field value;
    bool highest_first = false;
};

// Two rows of three pins for two bits, the higher above. A row's jumper lies on the left for a 1.
struct jumper_pair {
    setting_field bits;
    bool any_pin_flips = false;  // otherwise the outer pins pull the jumper to their side
};

struct board_part {
    std::string_view heading;
    point first_cell;
    int columns;  // every part is two cells high
    std::variant<switch_bank, jumper_row, jumper_selector, jumper_pair> kind;
    std::vector<std::string_view> legend{};  // under each column, or one text under them all
};

// A switch's lever, in lines from the top of its bank.
struct lever_travel {
    int height;
    int top_when_set;
    int top_when_clear;
};

// Indexes into the palette. Jumpers have colour 0.
struct board_colours {
    uint8_t board;
    uint8_t text;
    uint8_t pin_base = 0;
    uint8_t pin = 0;
    uint8_t bank = 0;  // and the picture's frame
    uint8_t bank_text = 0;
    uint8_t slot = 0;
    uint8_t lever = 0;
};

struct switch_picture {
    extent size;
    bmp4_palette palette;
    board_colours colours;
    std::vector<board_part> parts;
    int cell = 9;  // pixels
    lever_travel lever{.height = 3, .top_when_set = 5, .top_when_clear = 9};

    byte_vector bmp_file_image() const;
    void click(point pixel) const;
};
