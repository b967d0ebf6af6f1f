/*
 * Expands compact tables of key runs into one list of keys, from which it both paints the keyboard
 * and finds the key under a point. The list is built on the first call of all_keys and stays
 * unchanged from then on. Painting goes from gaps to caps to legends, and draw_cap asks code_at
 * what lies above a key. Hits are tested against whole areas while caps are drawn smaller, so a
 * click on the line between two neighbours still finds one of them.
 */
#include "frontend/windows/logic/softkey_layout.h"

#include <algorithm>
#include <ranges>
#include <string>

#include "frontend/windows/logic/pixel_kit.h"
#include "machine/board/input/keystat.h"
#include "support/textcode.h"

namespace {

// These are indices into the palette below, so both must keep the same order; a 4-bit picture has
// room for 16.
enum ink : uint8_t {
    casing,
    gap,
    light_cap,
    light_edge,
    dark_cap,
    dark_edge,
    legend,
    kana_legend,
    engraving
};
constexpr bmp4_palette palette{0xB4AE9C, 0x4A4740, 0xF8F5EA, 0xCBC5B3, 0xD3CFC4,
                               0x9E9A8E, 0x20202A, 0x3F78B5, 0x6E695C};

constexpr int left_margin = 2;
constexpr int pitch = 14;
constexpr int function_row = -1;
constexpr int function_row_top = is_pc9821 ? 6 : 2;
constexpr int first_row_top = function_row_top + pitch + 2;

// Keys of one width, side by side, with consecutive codes.
struct key_run {
    int row;
    int left;
    int width;
    uint8_t first_code;
    ink cap;
    std::string_view legends;  // separated by spaces; '|' starts a second line, and '~' stands for none
    std::string_view kana = "";
};

// RETURN is two runs with code 0x1C, in rows 1 and 2. The upper one must come first, because
// drawing the lower one paints over the upper one's bottom edge. Codes marked with key_toggles
// stand in runs of a single key, as later keys of a run get the first code plus their index.
constexpr key_run common_keys[] = {
    {function_row, 0, 14, 0x60, dark_cap, "STP"},
    {function_row, 17, 14, 0x61, dark_cap, "CPY"},
    {function_row, 38, 17, 0x62, dark_cap, "F1 F2 F3 F4 F5"},
    {function_row, 128, 17, 0x67, dark_cap, "F6 F7 F8 F9 F10"},
    {function_row, 218, 17, 0x52, dark_cap, "VF1 VF2 VF3 VF4 VF5"},

    {0, 0, 17, 0x00, dark_cap, "ESC"},
    {0, 17, 14, 0x01, light_cap, "1 2 3 4 5 6 7 8 9 0 - ^ \\", "ﾇﾌｱｳｴｵﾔﾕﾖﾜﾎﾍｰ"},
    {0, 199, 17, 0x0E, dark_cap, "BS"},
    {1, 0, 24, 0x0F, dark_cap, "TAB"},
    {1, 24, 14, 0x10, light_cap, "Q W E R T Y U I O P @ [", "ﾀﾃｲｽｶﾝﾅﾆﾗｾﾞﾟ"},
    {1, 192, 24, 0x1C, dark_cap, "~"},
    {2, 0, 14, key_ctrl, dark_cap, "CTL"},
    {2, 14, 14, key_caps | key_toggles, dark_cap, "CAP"},
    {2, 28, 14, 0x1D, light_cap, "A S D F G H J K L ; : ]", "ﾁﾄｼﾊｷｸﾏﾉﾘﾚｹﾑ"},
    {2, 196, 20, 0x1C, dark_cap, "return"},
    {3, 0, 34, key_shift, dark_cap, "SHIFT"},
    {3, 34, 14, 0x29, light_cap, "Z X C V B N M , . / _", "ﾂｻｿﾋｺﾐﾓﾈﾙﾒﾛ"},
    {3, 188, 28, is_pc9821 ? key_right_shift : key_shift, dark_cap, "SHIFT"},
    {4, is_pc9821 ? 13 : 27, 14, key_kana | key_toggles, dark_cap, "kana"},
    {4, 41, 14, key_grph, dark_cap, "GRP"},
    {4, 55, 21, 0x51, dark_cap, "NFER"},
    {4, 76, 91, 0x34, light_cap, "~"},
    {4, 167, 21, 0x35, dark_cap, "XFER"},

    {0, 216, 14, 0x38, dark_cap, "INS DEL"},
    {1, 216, 14, 0x36, dark_cap, "ROL|UP ROL|DN"},
    {2, 216, 28, 0x3A, dark_cap, "up"},
    {3, 216, 14, 0x3B, dark_cap, "left right"},
    {4, 216, 28, 0x3D, dark_cap, "down"},

    {0, 248, 14, 0x3E, dark_cap, "HOM|CLR HLP - /"},
    {1, 248, 14, 0x42, light_cap, "7 8 9"},
    {1, 290, 14, 0x45, dark_cap, "*"},
    {2, 248, 14, 0x46, light_cap, "4 5 6"},
    {2, 290, 14, 0x49, dark_cap, "+"},
    {3, 248, 14, 0x4A, light_cap, "1 2 3"},
    {3, 290, 14, 0x4D, dark_cap, "="},
    {4, 248, 14, 0x4E, light_cap, "0 , ."},
    {4, 290, 14, 0x1C, dark_cap, "return"},
};

// Here common_keys moves the kana key from 27 to 13, which frees 27 to 41 for the window key.
constexpr key_run pc9821_keys[] = {
    {4, 27, 14, 0x77, dark_cap, "window"},
    {4, 188, 14, 0x78, dark_cap, "window menu"},
};

// Legends that are drawn rather than spelled.
constexpr struct key_symbol {
    std::string_view name;
    pixel_pattern shape;
} symbols[] = {
    {"~", {}},
    {"up", pattern_of("..#.. .###. #.#.# ..#.. ..#.. ..#.. ..#..")},
    {"down", pattern_of("..#.. ..#.. ..#.. ..#.. #.#.# .###. ..#..")},
    {"left", pattern_of("..#.... .#..... ####### .#..... ..#....")},
    {"right", pattern_of("....#.. .....#. ####### .....#. ....#..")},
    {"return", pattern_of("........# ........# ..#.....# .#......# ######### .#....... ..#......")},
    {"window", pattern_of("####### ####### #.....# #.....# #.....# #######")},
    {"menu", pattern_of("####### #.....# #.###.# #.....# #.###.# #.....# #######")},
    {"kana", pattern_of(".#......#.. #####.##### .#..#...#.. .#..#...#.. .#..#...#.. #..#...#...")},
    {"HOM", pattern_of("#.#..#..#.# #.#.#.#.### ###.#.#.### #.#.#.#.#.# #.#..#..#.#")},  // narrowed to fit
};

struct soft_key {
    rect area;
    uint8_t code;
    ink cap;
    std::string_view legend;
    uint8_t kana;  // or 0
};

void add_keys(std::vector<soft_key>& keys, std::span<const key_run> runs) {
    for (const key_run& run : runs) {
        const int top = run.row == function_row ? function_row_top : first_row_top + run.row * pitch;
        // Half-width kana take one byte each in Shift-JIS, so byte i belongs to key i, which would
        // not hold in UTF-8.
        const std::string kana = textcode_sjis_from_utf8(run.kana);
        // The words are views into the tables' string literals, so the keys can keep them without
        // a copy.
        for (int i = 0; const auto word : std::views::split(run.legends, ' ')) {
            // In the run that starts with F6, F8 has i = 2: its left edge is 2 + 128 + 2 * 17 =
            // 164 and its code 0x67 + 2 = 0x69.
            keys.push_back({rect_at({left_margin + run.left + i * run.width, top}, {run.width, pitch}),
                            static_cast<uint8_t>(run.first_code + i),
                            run.cap,
                            {word.begin(), word.end()},
                            read_le<uint8_t>(bytes_of_text(kana), i)});
            ++i;
        }
    }
}

const std::vector<soft_key>& all_keys() {
    static const std::vector<soft_key> keys = [] {
        std::vector<soft_key> made;
        add_keys(made, common_keys);
        if (is_pc9821) add_keys(made, pc9821_keys);
        return made;
    }();
    return keys;
}

std::optional<uint8_t> code_at(point where) {
    const auto holds = [&](const soft_key& key) {
        return std::ranges::all_of(both_axes, [&](axis direction) {
            // Areas exclude their end, where the next key begins; without the - 1 a click there
            // could go to the wrong neighbour.
            return within(where[direction], key.area[direction].start, key.area[direction].end - 1);
        });
    };
    const auto found = std::ranges::find_if(all_keys(), holds);
    return found != all_keys().end() ? std::optional(found->code) : std::nullopt;
}

// ---- The picture

// A key's area, less the gap to its neighbours and the room that the lamps need.
rect cap_of(const soft_key& key) {
    // A key of 14 by 14 gets a cap of 13 by 13. The lamps end at 6, so the caps of the function
    // keys start at 7 even where their area starts at 2; the other rows lie lower and keep their
    // top.
    return {{key.area.x.start, key.area.x.end - 1},
            {std::max(key.area.y.start, softkey_caps_lamp.y.end + 1), key.area.y.end - 1}};
}

void draw_cap(const pixel_buffer& picture, const soft_key& key) {
    const auto [x, y] = cap_of(key);
    pixel_fill_rect(picture, {x, y}, key.cap);
    pixel_fill_rect(picture, {x, {y.end - 1, y.end}}, key.cap == light_cap ? light_edge : dark_edge);

    // RETURN takes two rows: its lower half grows into the upper one.
    if (code_at({x.start, key.area.y.start - 1}) == key.code)
        pixel_fill_rect(picture, {x, {y.start - 2, y.start}}, key.cap);
}

void draw_centred(const pixel_buffer& picture, std::string_view text, interval columns, interval lines) {
    // An odd spare column goes to the left and an odd spare line below. In 13 by 13, a text 4 wide
    // and 6 high starts at column (13 - 4 + 1) / 2 = 5 and line (13 - 6) / 2 = 3.
    const auto left = [&](int width) { return columns.start + (columns.length() - width + 1) / 2; };
    const auto top = [&](int height) { return lines.start + (lines.length() - height) / 2; };

    const auto symbol = std::ranges::find(symbols, text, &key_symbol::name);
    if (symbol != std::end(symbols)) {
        const pixel_pattern& shape = symbol->shape;
        pixel_put_pattern(picture, shape, left(shape.width), top(shape.height), legend);
    } else {
        const bool is_word = text.size() > 1;
        const pixel_font font = is_word ? pixel_font::tiny : pixel_font::small;
        pixel_draw_text(picture, left(pixel_text_width(text, font)), top(is_word ? 5 : 6), text, legend,
                        font);
    }
}

void draw_legend(const pixel_buffer& picture, const soft_key& key) {
    const auto [x, y] = cap_of(key);
    if (key.kana) {
        pixel_draw_text(picture, x.start + 1, y.start + 1, key.legend, legend);
        pixel_put_pattern(picture, pixel_glyph(pixel_font::small, key.kana), x.start + 7, y.start + 5,
                          kana_legend);
    } else if (const size_t split = key.legend.find('|'); split != key.legend.npos) {
        // Each of the two lines is 5 high, as the tiny font and the drawn HOM are, and one free
        // line parts them.
        draw_centred(picture, key.legend.substr(0, split), x, {y.start + 1, y.start + 6});
        draw_centred(picture, key.legend.substr(split + 1), x, {y.start + 7, y.start + 12});
    } else {
        draw_centred(picture, key.legend, x, y);
    }
}

void draw_engravings(const pixel_buffer& picture) {
    constexpr uint8_t katakana_ka = 0xB6;
    constexpr std::string_view maker = "VESKAMORENTA";
    const int right = picture.width - 6;
    pixel_draw_text(picture, softkey_caps_lamp.x.start - 4, 0, "A", legend, pixel_font::tiny);
    pixel_put_pattern(picture, pixel_glyph(pixel_font::small, katakana_ka), softkey_kana_lamp.x.start - 6, 0,
                      legend);
    pixel_draw_text(picture, right - pixel_text_width(maker, pixel_font::tiny), 0, maker, engraving,
                    pixel_font::tiny);
}

void draw_keyboard(const pixel_buffer& picture) {
    for (const soft_key& key : all_keys()) {
        const auto [x, y] = cap_of(key);
        // The frame is one pixel wider than the cap on each side. Its left and top lines fall on
        // the spare line of the neighbour, so no other cap is touched.
        pixel_fill_rect(picture, {{x.start - 1, x.end + 1}, {y.start - 1, y.end + 1}}, gap);
    }
    for (const soft_key& key : all_keys()) draw_cap(picture, key);
    for (const soft_key& key : all_keys()) draw_legend(picture, key);
    draw_engravings(picture);
}

}  // namespace

std::optional<uint8_t> softkey_hit(point where) {
    // The strip below the function keys belongs to the row of digits.
    if (within(where.y, function_row_top + pitch, first_row_top)) where.y = first_row_top;
    return code_at(where);
}

byte_vector softkey_make_picture() {
    return bmp4_draw(softkey_picture_size.x, softkey_picture_size.y, palette, draw_keyboard);
}
