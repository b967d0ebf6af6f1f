/*
 * Describes the DIP switches and jumpers of several sound boards as data: a size, a palette, the
 * colour of each element and a list of parts. Each function receives the bytes that hold a board's
 * settings by reference and hands them to the parts, often with a mask that picks out the bits a
 * part stands for. The small helpers build the parts and the layout that two of the boards have in
 * common.
 */
#include "frontend/dialogs/logic/board_pictures.h"

#include "audio/boards/opn_boards.h"
#include "audio/midi/mpu98ii.h"

namespace {

// Red is in the high byte here, the reverse of a Windows COLORREF.
constexpr uint32_t black = 0x000000;
constexpr uint32_t grey = 0x808080;
constexpr uint32_t light_grey = 0xC0C0C0;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t dark_red = 0x800000;
constexpr uint32_t red = 0xFF0000;
constexpr uint32_t dark_cyan = 0x008080;
constexpr uint32_t cyan = 0x00FFFF;

// The -26 and the Speak board have the same three settings, in different places.
switch_picture opn_board(int width, std::vector<board_part> parts) {
    // The colours are indexes into the palette, so the two must be changed together: here the
    // board is 2, white, and the text 0, black. Height and colours are shared, and only the width
    // and the parts differ between boards.
    return {.size = {width, 37},
            .palette = {black, grey, white},
            .colours = {.board = 2, .text = 0, .pin_base = 1, .pin = 2},
            .parts = std::move(parts)};
}

board_part rom_jumper(std::string_view name, int column, uint8_t& jumpers) {
    // The five positions go with the five labels, so both have to change together. This helper and
    // the next two can work on the same byte, each through its own mask, and stay independent only
    // while those masks do not overlap.
    return {
        name, {column, 1}, 5, jumper_selector{{jumpers, jumpers_rom_slot}}, {"C8", "CC", "D0", "D4", "-"}};
}

board_part interrupt_jumpers(std::string_view name, int column, uint8_t& jumpers) {
    return {name, {column, 1}, 3, jumper_pair{{jumpers, jumpers_irq}}, {"INT"}};
}

board_part port_jumper(std::string_view name, int column, uint8_t& jumpers) {
    return {name, {column, 1}, 2, jumper_selector{{jumpers, jumpers_usual_ports}}, {"088 188"}};
}

}  // namespace

// Each part has a byte to itself: S1 to S3 use switches 0 to 2, and J1 to J6 use jumpers 0 to 5.
// J3 and J4 also carry a rule on how many jumpers may be set, exactly one and at most one; the
// other rows keep the default.
switch_picture picture_pc9861k(std::array<uint8_t, 3>& switches, std::array<uint8_t, 6>& jumpers) {
    return {
        .size = {235, 91},
        .palette = {white, grey, light_grey, black},
        .colours = {.board = 1,
                    .text = 0,
                    .pin_base = 3,
                    .pin = 2,
                    .bank = 3,
                    .bank_text = 2,
                    .slot = 1,
                    .lever = 0},
        .parts = {{"S1 CH.1", {1, 1}, 6, switch_bank{switches[0]}},
                  {"S2 INT", {10, 1}, 4, switch_bank{switches[1]}},
                  {"S3 CH.2", {17, 1}, 6, switch_bank{switches[2]}},
                  {"J1", {1, 4}, 6, jumper_row{jumpers[0]}},
                  {"J2", {9, 4}, 6, jumper_row{jumpers[1]}},
                  {"J3", {17, 4}, 2, jumper_row{jumpers[2], jumper_row::exactly_one}},
                  {"J4", {1, 7}, 8, jumper_row{jumpers[3], jumper_row::at_most_one}},
                  {"J5", {11, 7}, 6, jumper_row{jumpers[4]}},
                  {"J6", {19, 7}, 6, jumper_row{jumpers[5]}}},
    };
}

switch_picture picture_26_jumpers(uint8_t& jumpers) {
    return opn_board(172, {rom_jumper("6A2 ROM", 2, jumpers), interrupt_jumpers("6A1/6A3", 9, jumpers),
                           port_jumper("6A4 I/O", 15, jumpers)});
}

switch_picture picture_86_dipsw(uint8_t& switches) {
    // The lever is 7 high and starts at 1 when clear and at 8 when set. As 1 + 7 = 8, the two
    // positions adjoin without overlapping.
    return {
        .size = {96, 38},
        .palette = {black, dark_red, red, white},
        .colours = {.board = 0, .text = 3, .bank = 2, .bank_text = 3, .slot = 1, .lever = 3},
        .parts = {{"", {2, 1}, 8, switch_bank{switches}}},
        .cell = 8,
        .lever = {.height = 7, .top_when_set = 8, .top_when_clear = 1},
    };
}

switch_picture picture_spb_jumpers(uint8_t& jumpers, uint8_t& cross_mix) {
    // Bit 5 of the byte that the ROM, interrupt and port jumpers also use. JP3 shows this bit
    // alone, so the masks of the others must leave it out.
    constexpr uint8_t spare_jumper = 0x20;
    // JP6 is the one part here that works on cross_mix; the other four share the jumpers byte.
    return opn_board(226,
                     {interrupt_jumpers("JP1/JP2", 2, jumpers),
                      {"JP3", {7, 1}, 1, jumper_row{{jumpers, spare_jumper}}},
                      port_jumper("JP4 I/O", 10, jumpers),
                      rom_jumper("JP5 ROM", 14, jumpers),
                      {"JP6", {21, 1}, 3, jumper_pair{.bits = cross_mix, .any_pin_flips = true}, {"VR"}}});
}

switch_picture picture_mpu98_dipsw(uint8_t& switches) {
    // Both switch blocks live in one byte, and the masks divide it between them. SW1 is a selector
    // rather than a bank because it makes one choice out of four labelled positions.
    const switch_bank port{.bits = {switches, mpu_switches_port}, .highest_first = true};
    const jumper_selector interrupt{.value = {switches, mpu_switches_irq}, .highest_first = true};
    return {
        .size = {136, 37},
        .palette = {black, dark_cyan, cyan, white},
        .colours = {.board = 3,
                    .text = 0,
                    .pin_base = 1,
                    .pin = 3,
                    .bank = 1,
                    .bank_text = 3,
                    .slot = 0,
                    .lever = 2},
        .parts = {{"SW2", {2, 1}, 4, port, {"I/O PORT"}},
                  {"SW1 INT", {9, 1}, 4, interrupt, {"5", "2", "1", "0"}}},
    };
}
