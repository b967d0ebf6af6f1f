/*
 * Draws the built-in glyphs on demand and keeps no state between calls. Single-byte codes go
 * through `draw_ank`, which takes a letter or symbol from a text-art sheet, or composes a control
 * name or box line, and then lays the bars and triangles of `shape_covers` over it. Double-byte
 * codes go through `builtin_kanji`, which picks a source by row and returns nothing where a font
 * file has to supply the character. Both paths meet in `draw_arms`, so box lines and rules share
 * one geometry.
 */
#include "display/font/glyphs.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "display/font/art/katakana.h"
#include "display/font/art/roman.h"
#include "display/font/art/small.h"
#include "display/font/font.h"
#include "display/font/font_parts.h"

namespace {

// A character cell to draw in, 8 or 16 pixels each way.
struct canvas {
    int width;
    int height;
    wide_glyph ink{};

    template <typename Test>
    canvas& paint(Test is_ink) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (is_ink(x, y)) ink.set(x, y);
            }
        }
        return *this;
    }
};

// ---- Rules

// The weight of the arm that runs from the middle to each edge: ' ' none, '-' thin, '#' thick.
// In the order left, up, right, down, for U+2500-254B.
constexpr std::array<std::string_view, 76> rule_arms = {
    "- - ", "# # ", " - -", " # #", "- - ", "# # ", " - -", " # #", "- - ", "# # ", " - -", " # #",  // ─ ┄ ┈
    "  --", "  #-", "  -#", "  ##", "-  -", "#  -", "-  #", "#  #",  // ┌ ┐
    " -- ", " -# ", " #- ", " ## ", "--  ", "#-  ", "-#  ", "##  ",  // └ ┘
    " ---", " -#-", " #--", " --#", " #-#", " ##-", " -##", " ###",  // ├
    "-- -", "#- -", "-# -", "-- #", "-# #", "## -", "#- #", "## #",  // ┤
    "- --", "# --", "- #-", "# #-", "- -#", "# -#", "- ##", "# ##",  // ┬
    "--- ", "#-- ", "--# ", "#-# ", "-#- ", "##- ", "-## ", "### ",  // ┴
    "----", "#---", "--#-", "#-#-", "-#--", "---#", "-#-#", "##--",  // ┼
    "-##-", "#--#", "--##", "###-", "#-##", "##-#", "-###", "####",
};
constexpr unsigned first_rule_cell = 0x24;

// A cell below 24h wraps round to a huge unsigned number, so one comparison rejects both ends.
// With 76 entries, 24h to 6Fh pass.
constexpr bool is_rule_cell(unsigned cell) {
    return cell - first_rule_cell < rule_arms.size();
}

// A thin line runs just past the middle of the cell; a thick one takes the pixel before it too.
wide_glyph draw_arms(canvas cell, std::string_view arms, int dash_period = 0) {
    // `offset` is the distance from the middle line: in an 8-wide cell a thin upright inks column
    // 4, a thick one columns 3 and 4.
    const auto across = [](char weight, int offset) {
        return (offset == 0 && weight != ' ') || (offset == -1 && weight == '#');
    };
    // Period 8 gives six pixels of ink and two of gap, period 4 three and one. Period 0 stops at
    // the first operand, which also avoids a remainder by zero.
    const auto in_gap = [=](int along) {
        return dash_period && along % dash_period >= (dash_period + 1) * 2 / 3;
    };
    const char left = arms[0], up = arms[1], right = arms[2], down = arms[3];
    // Left and up arms run up to 0 and so already cover both pixels of a thick crossing. Right and
    // down arms have to start at -1 to do so; otherwise ┏ would lack its corner pixel at (-1, -1).
    const int right_start = up == '#' || down == '#' ? -1 : 0;
    const int down_start = left == '#' || right == '#' ? -1 : 0;
    return cell
        .paint([&](int x, int y) {
            const int dx = x - cell.width / 2, dy = y - cell.height / 2;
            const bool level = (dx <= 0 && across(left, dy)) || (dx >= right_start && across(right, dy));
            const bool upright = (dy <= 0 && across(up, dx)) || (dy >= down_start && across(down, dx));
            return (level && !in_gap(x)) || (upright && !in_gap(y));
        })
        .ink;
}

wide_glyph draw_rule(int width, unsigned cell) {
    const unsigned index = cell - first_rule_cell;
    // Entries come in fours: 4-7, cells 28h-2Bh, get the long dashes and 8-11 the short ones.
    const int dash_period = index / 4 == 1 ? 8 : index / 4 == 2 ? 4 : 0;
    return draw_arms({width, 16}, rule_arms[index], dash_period);
}

// ---- Single-byte pictures

constexpr code_range control_codes = {0x01, 0x1B};
constexpr code_range level_bars = {0x80, 0x87};    // growing from the bottom
constexpr code_range upright_bars = {0x88, 0x8E};  // growing from the left
constexpr code_range box_codes = {0x8F, 0x9F};

// Ors the lines in, so earlier ink stays. `y` plus the number of lines must not exceed 16; pixels
// shifted past the right edge are lost.
void overlay(glyph& target, std::span<const uint8_t> lines, unsigned x = 0, unsigned y = 0) {
    for (const uint8_t line : lines) target[y++] |= line >> x;
}

// Two tiny letters, the second below and to the right of the first.
glyph draw_control_name(int height, uint8_t code) {
    // Two characters per code, so 0Dh reads positions 26 and 27, CR. The leading blanks keep the
    // place of code 00h. Each character used has to occur in `letters`, since the search result
    // serves as an index without a check.
    constexpr std::string_view names = "  SHSXEXETEQAKBLBSHTLFHMCLCRSOSIDED1D2D3D4NKSNEBCNEMSBEC";
    constexpr std::string_view letters = "1234ABCDEFHIKLMNOQRSTX";
    glyph result{};
    for (unsigned i = 0; i < 2; ++i) {
        const size_t letter = letters.find(names[2 * code + i]);
        if (height == 8) overlay(result, art::control_letters_8[letter], 4 * i, 3 * i);
        if (height == 16) overlay(result, art::control_letters_16[letter], 4 * i, 3 + 6 * i);
    }
    return result;
}

// The last four are the corners again, rounded.
glyph draw_box_line(int height, uint8_t code) {
    // Indexed from 8Fh. The two blank entries, 94h and 97h, are edge lines that `shape_covers`
    // draws instead.
    constexpr std::array<std::string_view, 13> arms = {"----", "--- ", "- --", "-- -", " ---", "    ", "- - ",
                                                       " - -", "    ", "  --", "-  -", " -- ", "--  "};
    constexpr uint8_t first_round = 0x9C;
    const canvas cell{8, height};
    if (code < first_round) return draw_arms(cell, arms[code - box_codes.first]).left;

    // Bits 0 and 1 mirror one drawing: 9Ch runs right and down, 9Fh left and up. The middle pixel
    // stays empty and the one at (1, 1) joins the two arms, which rounds the corner.
    const int to_x = code & 1 ? -1 : 1, to_y = code & 2 ? -1 : 1;
    return canvas(cell)
        .paint([=](int x, int y) {
            const int dx = (x - 4) * to_x, dy = (y - height / 2) * to_y;
            return (dy == 0 && dx >= 2) || (dx == 0 && dy >= 2) || (dx == 1 && dy == 1);
        })
        .ink.left;
}

// Bars, double lines, triangles and diagonals.
bool shape_covers(uint8_t code, int height, int x, int y) {
    // Scales the line to 0-7, so 16-line cells show each step twice as tall. Code 80h then inks
    // only the bottom eighth, 87h the whole cell.
    const int eighth = y * 8 / height;
    const bool on_double_line = y == height / 2 - 2 || y == height / 2 + 1;
    if (level_bars.has(code)) return 7 - eighth <= int(code - level_bars.first);
    if (upright_bars.has(code)) return x <= int(code - upright_bars.first);
    switch (code) {
    case 0x94: return eighth == 0;                          // ▔
    case 0x97: return x == 7;                               // ▕
    case 0xE0: return on_double_line;                       // ═
    case 0xE1: return x == 4 || (on_double_line && x > 4);  // ╞
    case 0xE2: return x == 4 || on_double_line;             // ╪
    case 0xE3: return x == 4 || (on_double_line && x < 4);  // ╡
    case 0xE4: return x >= 7 - eighth;                      // ◢
    case 0xE5: return x <= eighth;                          // ◣
    case 0xE6: return x >= eighth;                          // ◥
    case 0xE7: return x <= 7 - eighth;                      // ◤
    case 0xEE: return x == 7 - eighth;                      // ╱
    case 0xEF: return x == eighth;                          // ╲
    case 0xF0: return x == eighth || x == 7 - eighth;       // ╳
    default: return false;
    }
}

// The codes of the glyphs on the two sheets of symbols.
constexpr std::array<uint8_t, 18> symbol_codes = {0x1C, 0x1D, 0x1E, 0x1F, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC,
                                                  0xED, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xFC};

template <size_t Height>
using sheet_view = std::span<const std::array<uint8_t, Height>>;

// The ranges tested do not overlap, so their order is free. A code in none of them, such as 20h,
// starts blank and stays so unless `shape_covers` knows it.
template <size_t Height>
glyph draw_ank(uint8_t code, sheet_view<Height> roman, sheet_view<Height> katakana,
               sheet_view<Height> symbols) {
    glyph result{};
    const auto symbol = std::ranges::find(symbol_codes, code);
    if (symbol != symbol_codes.end()) {
        overlay(result, symbols[symbol - symbol_codes.begin()]);
    } else if (control_codes.has(code)) {
        result = draw_control_name(Height, code);
    } else if (ank_roman.has(code)) {
        overlay(result, roman[code - ank_roman.first]);
    } else if (ank_katakana.has(code)) {
        overlay(result, katakana[code - ank_katakana.first]);
    } else if (box_codes.has(code)) {
        result = draw_box_line(Height, code);
    }
    overlay(result,
            canvas{8, Height}.paint([=](int x, int y) { return shape_covers(code, Height, x, y); }).ink.left);
    return result;
}

// ---- The half-width rows

// Row 0Ah goes on, behind the sheet, with ヴ, ガ to ド, and バ パ to ボ ポ.
glyph half_width_katakana(unsigned index) {
    constexpr std::array<uint8_t, 2> voiced_mark = {0b00000101, 0b00000101};
    constexpr std::array<uint8_t, 3> half_voiced_mark = {0b00000010, 0b00000101, 0b00000010};
    constexpr unsigned first = ank_katakana.first;
    constexpr unsigned u = 0xB3 - first, ka = 0xB6 - first, ha = 0xCA - first, ka_to_to = 15;
    if (index < art::katakana_16.size()) return art::katakana_16[index];

    const unsigned form = index - art::katakana_16.size();
    const bool from_ha = form > ka_to_to;
    const unsigned ha_form = form - ka_to_to - 1;
    // Form 0 is ヴ and 1 is ガ. From form 16 on each letter comes twice, voiced and then half
    // voiced: 17 gives `ha_form` 1, which is ハ with the ring, パ.
    glyph result = art::katakana_16[from_ha ? ha + ha_form / 2 : form == 0 ? u : ka + form - 1];
    if (from_ha && ha_form % 2) {
        overlay(result, half_voiced_mark);
    } else {
        overlay(result, voiced_mark);
    }
    return result;
}

// Row 0Bh has three quotation marks before the rules and the other brackets behind them.
glyph half_width_rule_or_bracket(unsigned cell) {
    if (is_rule_cell(cell)) return draw_rule(8, cell).left;
    // Cells 21h-23h give 0-2. Behind the rules their 76 cells are taken off, so 70h gives 3.
    return art::brackets_16[cell - jis_cells.first - (cell > first_rule_cell ? rule_arms.size() : 0)];
}

}  // namespace

glyph builtin_ank_8x8(uint8_t code) {
    return draw_ank<8>(code, art::roman_8, art::katakana_8, art::symbols_8);
}

glyph builtin_ank_8x16(uint8_t code) {
    return draw_ank<16>(code, art::roman_16, art::katakana_16, art::symbols_16);
}

std::optional<wide_glyph> builtin_kanji(unsigned row, unsigned cell) {
    // Has to come before the switch, whose rows subtract 21h from the cell to get an index.
    if (!jis_cells.has(cell)) return {};
    switch (row) {
    case font::half_roman_row: return wide_glyph{art::roman_16[cell - jis_cells.first], {}};
    case font::half_katakana_row: return wide_glyph{half_width_katakana(cell - jis_cells.first), {}};
    case font::half_rule_row: return wide_glyph{half_width_rule_or_bracket(cell), {}};
    case font::rule_row: return is_rule_cell(cell) ? std::optional(draw_rule(16, cell)) : std::nullopt;
    default: return {};
    }
}
