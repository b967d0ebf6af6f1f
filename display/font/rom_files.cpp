/*
 * Fills the font image from dumps of font ROMs. `read_rom_files` walks the `rom_files` table,
 * loads each file of the wanted type and hands it to that entry's reader, which claims parts in
 * `missing` and copies those it gets. Single-byte sets are mostly copied by `take_ank`,
 * double-byte ones of other machines by `take_kanji` with a layout function that turns row and
 * cell into a file offset. A part goes to the first reader that claims it, so the order of the
 * table decides between files of a type that hold the same part.
 */
#include "display/font/rom_files.h"

#include <optional>

#include "display/font/glyphs.h"
#include "support/files.h"
#include "support/path.h"
#include "support/sjis.h"

namespace {

// ---- Single-byte characters. `base` is where the file has, or would have, code 00h.

constexpr code_range roman = {0x20, 0x7F};
constexpr code_range katakana = {0xA0, 0xDF};

// Font image slots are `glyph_size` bytes apart in both sets, while the file packs its glyphs
// `height` bytes apart: with base 800h and height 16, code 41h is read at C10h.
void take_ank(byte_view file, uint32_t base, code_range codes, unsigned height) {
    const uint32_t set = height == 8 ? font::ank_8x8 : font::ank_8x16;
    for (const unsigned code : codes.all()) {
        put_glyph(set + code * font::glyph_size, clipped(file, base + code * height), height);
    }
}

void put_builtin_pictures(code_range codes) {
    for (const unsigned code : codes.all()) {
        if (ank_is_picture(code)) put_glyph(font::ank_8x16 + code * font::glyph_size, builtin_ank_8x16(code));
    }
}

// From a machine that has the same pictures as ours.
void take_whole_ank(byte_view file, uint32_t base_8x8, uint32_t base_8x16, missing_parts& missing) {
    if (missing.claim(part_ank_8x8)) take_ank(file, base_8x8, {0x00, 0xFF}, 8);
    if (missing.claim(part_ank_low)) take_ank(file, base_8x16, ank_low, 16);
    if (missing.claim(part_ank_high)) take_ank(file, base_8x16, ank_high, 16);
}

// From one that has others.
void take_letters_8x8(byte_view file, missing_parts& missing) {
    if (!missing.claim(part_ank_8x8)) return;
    take_ank(file, 0, roman, 8);
    take_ank(file, 0, katakana, 8);
}

void take_letters_8x16(byte_view file, missing_parts& missing) {
    if (missing.claim(part_ank_low)) {
        take_ank(file, 0, roman, 16);
        put_builtin_pictures(ank_low);
    }
    if (missing.claim(part_ank_high)) {
        take_ank(file, 0, katakana, 16);
        put_builtin_pictures(ank_high);
    }
}

// ---- Double-byte characters of other machines: 32 bytes each, a left and a right byte for every line.

constexpr uint32_t kanji_size = 32;
constexpr code_range symbol_rows = {0x01, 0x07};

// Where a file has a character, if it has it.
using kanji_layout = std::optional<uint32_t> (*)(unsigned row, unsigned cell);

// The machine's own rows are put in from `builtin_kanji` even if the file has them. Where neither
// source has the character, the image keeps what it held.
void take_kanji(byte_view file, code_range rows, kanji_layout layout) {
    for (const unsigned row : rows.all()) {
        for (const unsigned cell : jis_cells.all()) {
            const uint32_t left = font::kanji(row, cell);
            if (const auto own = builtin_kanji(row, cell)) {
                put_glyph(left, own->left);
                put_glyph(left + font::right_half, own->right);
            } else if (const auto offset = layout(row, cell)) {
                put_glyph(left, clipped(file, *offset), 16, 2);
                put_glyph(left + font::right_half, clipped(file, *offset + 1), 16, 2);
            }
        }
    }
}

void take_both_levels(byte_view file, kanji_layout layout, missing_parts& missing) {
    if (missing.claim(part_level_1)) take_kanji(file, level_1_rows, layout);
    if (missing.claim(part_level_2)) take_kanji(file, level_2_rows, layout);
}

// Mask ROMs are wired straight to the JIS code, so a row falls into three runs of 32 cells, 1 KB each.
constexpr uint32_t in_run(unsigned row_in_block, unsigned cell) {
    return row_in_block * kilobyte + cell % 32 * kanji_size;
}

// JIS cells start at 21h, so they give runs 1 to 3, and run 0 of a layout stays free for other
// data.
constexpr unsigned run_of(unsigned cell) {
    return cell / 32;
}

// Both ROMs of the pair.
std::optional<uint32_t> pc88_layout(unsigned row, unsigned cell) {
    // Rows 01h-07h and 50h-53h share offsets without a clash: the first are read from KANJI1.ROM,
    // the others from KANJI2.ROM.
    if (symbol_rows.has(row) || code_range{0x50, 0x53}.has(row))
        return in_run(row % 8, cell) + run_of(cell) * 0x2000;
    if (!code_range{0x10, 0x4F}.has(row)) return {};
    // The exclusive or swaps the pairs of blocks in level 1: rows 10h, 18h, 20h and 28h begin
    // blocks 2, 3, 0 and 1. Row 10h, cell 21h is thus at 20h + 4000h + 8000h = C020h.
    const unsigned block = row < 0x30 ? ((row - 0x10) / 8) ^ 2 : (row - 0x30) / 8;
    return in_run(row % 8, cell) + block * 0x2000 + run_of(cell) * 0x8000;
}

// Only for level 1 rows: above 2Fh the remainder by 16 would give the offsets of rows 20h-2Fh
// again.
std::optional<uint32_t> kanji_rom_layout(unsigned row, unsigned cell) {
    constexpr uint32_t symbol_runs[] = {0, 0, 0x4000, 0x2000};
    if (symbol_rows.has(row)) return in_run(row, cell) + symbol_runs[run_of(cell)];
    if (row < 0x10) return {};
    return in_run(row % 16, cell) + run_of(cell) * 0x4000 + (row < 0x20 ? 0x4000 : 0x10000);
}

// In Shift-JIS order, with the gaps between the three blocks closed.
std::optional<uint32_t> x1_layout(unsigned row, unsigned cell) {
    // Each offset is the size of the blocks before it: 8140h-84BFh is 380h codes of 20h bytes,
    // hence 7000h. Codes inside a block that no character uses still take up their 32 bytes.
    constexpr struct {
        code_range codes;
        uint32_t offset;
    } blocks[] = {{{0x8140, 0x84BF}, 0}, {{0x8890, 0x9FFF}, 0x7000}, {{0xE040, 0xEAAF}, 0x35E00}};
    const unsigned code = jis_to_sjis(jis_code(row, cell));
    for (const auto& [codes, offset] : blocks) {
        if (codes.has(code)) return offset + (code - codes.first) * kanji_size;
    }
    return {};
}

// 94 characters a row, without rows 08h-0Fh.
std::optional<uint32_t> cgrom_layout(unsigned row, unsigned cell) {
    const auto from_row = [=](unsigned first_row, uint32_t offset) {
        return offset + ((row - first_row) * 94 + cell - jis_cells.first) * kanji_size;
    };
    // A row is 94 * 32 = BC0h bytes. The 20h rows from 10h on take 17800h, and 5E00h + 17800h =
    // 1D600h, where row 30h starts.
    if (symbol_rows.has(row)) return from_row(0x01, 0);
    if (code_range{0x10, 0x2F}.has(row)) return from_row(0x10, 0x5E00);
    if (code_range{0x30, 0x53}.has(row)) return from_row(0x30, 0x1D600);
    if (row == 0x54 && cell <= 0x24) return from_row(0x54, 0x37D00);
    return {};
}

// ---- The files

// A dump of this machine's own ROM: 96 cells a row, each the left half and then the right.
void read_font_rom(byte_view file, missing_parts& missing) {
    constexpr uint32_t first_row_offset = 0x1800, cells_per_row = 96;
    static constexpr code_range cells = {0x20, 0x7F};
    const auto take_rows = [&](code_range rows) {
        for (const unsigned row : rows.all()) {
            for (const unsigned cell : cells.all()) {
                const byte_view character = file.subspan(
                    first_row_offset + ((row - 1) * cells_per_row + cell - cells.first) * kanji_size);
                put_glyph(font::kanji(row, cell), character);
                put_glyph(font::kanji(row, cell) + font::right_half, character.subspan(16));
            }
        }
    };
    take_whole_ank(file, 0, 0x800, missing);
    if (missing.claim(part_level_1)) take_rows(level_1_rows);
    if (missing.claim(part_level_2)) take_rows(level_2_rows);
    // Row 5Ch ends exactly at the file size: 1800h + 5Ch * 96 * 32 = 46800h. Going on to 5Fh would
    // reach past the buffer.
    if (missing.claim(part_extension)) take_rows({extension_rows.first, 0x5C});
}

void read_kanji1_rom(byte_view file, missing_parts& missing) {
    // Both sets lie in the first 2000h bytes, run 0, which `pc88_layout` leaves free.
    take_whole_ank(file, 0x1000, 0, missing);
    if (missing.claim(part_level_1)) take_kanji(file, level_1_rows, pc88_layout);
}

void read_kanji2_rom(byte_view file, missing_parts& missing) {
    if (missing.claim(part_level_2)) take_kanji(file, level_2_rows, pc88_layout);
}

void read_pc88_fnt(byte_view file, missing_parts& missing) {
    take_whole_ank(file, 0, 0x800, missing);
}

// Its Roman letters are the left halves of double-byte cells.
void read_kanji_rom(byte_view file, missing_parts& missing) {
    if (missing.claim(part_ank_low)) {
        // From 6000h the letters lie in 32-byte cells, and a step of two reads the left bytes
        // only. Code 41h is at 6000h + 21h * 20h = 6420h.
        for (const unsigned code : code_range{0x20, 0x7E}.all()) {
            put_glyph(font::ank_8x16 + code * font::glyph_size,
                      file.subspan(0x6000 + (code - 0x20) * kanji_size), 16, 2);
        }
        put_builtin_pictures(ank_low);
    }
    if (missing.claim(part_level_1)) take_kanji(file, level_1_rows, kanji_rom_layout);
}

void read_fnt1616_x1(byte_view file, missing_parts& missing) {
    take_both_levels(file, x1_layout, missing);
}

void read_cgrom_dat(byte_view file, missing_parts& missing) {
    constexpr uint32_t base_8x8 = 0x3A000, base_8x16 = 0x3A800;
    take_letters_8x8(file.subspan(base_8x8), missing);
    take_letters_8x16(file.subspan(base_8x16), missing);
    take_both_levels(file, cgrom_layout, missing);
    missing.claim(part_extension);  // it has none, and no other font's would match
}

constexpr struct rom_file {
    font_type type;
    std::string_view name;
    uint32_t size;
    void (*read)(byte_view file, missing_parts& missing);
} rom_files[] = {
    {font_type::font_rom, "FONT.ROM", 0x46800, read_font_rom},
    {font_type::pc88, "KANJI1.ROM", 0x20000, read_kanji1_rom},
    {font_type::pc88, "KANJI2.ROM", 0x20000, read_kanji2_rom},
    {font_type::pc88, "PC88.FNT", 0x1800, read_pc88_fnt},
    {font_type::subsys_c, "SUBSYS_C.ROM", 0x800, take_letters_8x8},
    {font_type::subsys_c, "KANJI.ROM", 0x20000, read_kanji_rom},
    {font_type::x1, "FNT0808.X1", 0x800, take_letters_8x8},
    {font_type::x1, "FNT0816.X1", 0x1000, take_letters_8x16},
    {font_type::x1, "FNT1616.X1", 0x4AC00, read_fnt1616_x1},
    {font_type::cgrom_dat, "CGROM.DAT", 0x3B800, read_cgrom_dat},
};

}  // namespace

// One file stands for its set: KANJI2.ROM, in any letter case, gives `font_type::pc88`, and
// `read_rom_files` then looks for all three.
font_type rom_file_type(std::string_view file_name) {
    for (const rom_file& rom : rom_files) {
        if (sjis_equal_nocase(file_name, rom.name)) return rom.type;
    }
    return font_type::unknown;
}

void read_rom_files(font_type type, std::string_view folder, missing_parts& missing) {
    for (const rom_file& rom : rom_files) {
        if (rom.type != type) continue;
        const hostfile file = hostfile_open_read(path_join(folder, rom.name));
        if (!file) continue;
        byte_vector contents(rom.size);
        // Parts are claimed only inside `read`, so a file that is absent or cannot be read leaves
        // them for the next one.
        if (hostfile_read_at(file, 0, contents)) rom.read(contents, missing);
    }
}
