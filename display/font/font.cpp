/*
 * Builds the font image in layers: built-in single-byte glyphs, then the chosen file, then
 * fallback files from the program directory, and last a bitmap drawn with the host's font. One
 * record of missing parts passes from source to source, so the order of the calls is the order of
 * preference. The semigraphic glyphs are computed apart from this, by a routine that needs no
 * file.
 */
#include "display/font/font.h"

#include <tuple>

#include "display/font/font_bitmap.h"
#include "display/font/glyphs.h"
#include "display/font/rom_files.h"
#include "support/files.h"
#include "support/path.h"

namespace {

constexpr size_t largest_bitmap = 4 * megabyte;

void clear_kanji() {
    // Each half of a cell is 800h bytes, 16 for each of 128 rows. Rows 56h and 57h lie at 560h to
    // 57Fh, and those bytes are stepped over in left and right halves alike.
    constexpr uint32_t user_start = font::first_user_row * font::glyph_size;
    constexpr uint32_t user_end = user_start + 2 * font::glyph_size;
    for (uint32_t offset = 0; offset < font::ank_8x16; offset += font::right_half) {
        const byte_span all_rows = fontrom_image.subspan(offset, font::right_half);
        std::ranges::fill(all_rows.first(user_start), 0);
        std::ranges::fill(all_rows.subspan(user_end), 0);
    }
}

void put_builtin_ank() {
    for (unsigned code = 0; code < 256; ++code) {
        const glyph small = builtin_ank_8x8(code);
        const uint32_t offset = code * font::glyph_size;
        put_glyph(font::ank_8x8 + offset, small, 8);
        for (unsigned line = 0; line < 16; ++line)
            fontrom_image[font::ank_8x16 + offset + line] = small[line / 2];
    }
}

void read_font_file(std::string_view path, missing_parts& missing) {
    const font_type type = fontrom_file_type(path);
    if (type != font_type::bmp) return read_rom_files(type, path_cut_file_name(path), missing);
    // A bitmap that cannot be loaded claims nothing, so its parts stay open to the next source.
    if (const auto file = hostfile_load(path, largest_bitmap)) read_font_bitmap(*file, missing);
}

// Drawing some 7,000 characters takes a moment, so the result is kept. Where it cannot be, it is still used.
byte_vector host_font_bitmap() {
    const std::string cache = progdir_path("font.tmp");
    // Once the file exists, the host's font is not asked again.
    if (hostfile_attributes(cache)) return hostfile_load(cache, largest_bitmap).value_or(byte_vector{});
    const hostfont_pointer font = hostfont_create(16, hostfont_shift_jis);
    if (!font || !draws_kanji(*font)) return draw_font_bitmap(nullptr);  // not kept: a font may come later
    byte_vector file = draw_font_bitmap(font.get());
    std::ignore = hostfile_save(cache, file);
    return file;
}

}  // namespace

font_type fontrom_file_type(std::string_view path) {
    return path_has_extension(path, "bmp") ? font_type::bmp : rom_file_type(path_file_name(path));
}

// Bits 0-3 of a code are the four blocks down the left side, bits 4-7 those down the right.
void fontrom_init_semigraphics() {
    std::ranges::fill(fontrom_image.first(8), 0);
    for (unsigned code = 0; code < 256; ++code) {
        for (unsigned line = 0; line < 16; ++line) {
            const unsigned quarter = line / 4;
            const uint8_t blocks =
                bits_if(bit_is_set(code, quarter), 0xF0) | bits_if(bit_is_set(code, 4 + quarter), 0x0F);
            fontrom_image[font::semigraphics_8x16 + code * font::glyph_size + line] = blocks;
            // Both lines of a pair lie in the same quarter, so the second write repeats the first.
            fontrom_image[font::semigraphics_8x8 + code * font::glyph_size + line / 2] = blocks;
        }
    }
}

bool fontrom_load(std::string_view path, bool force) {
    if (fontrom_file_type(path) == font_type::unknown && !force) return false;

    // The image is overwritten before it is known whether the file supplies anything. A forced
    // load never goes back, so it needs no copy.
    const byte_vector before =
        force ? byte_vector{} : byte_vector(fontrom_image.begin(), fontrom_image.end());
    clear_kanji();
    put_builtin_ank();
    missing_parts missing;
    read_font_file(path, missing);
    // Must be asked before the fallbacks are read, since they claim parts too.
    const bool supplied = missing.any_claimed();
    if (!supplied && !force) {
        std::ranges::copy(before, fontrom_image.begin());
        return false;
    }
    for (const char* fallback : {"FONT.BMP", "FONT.ROM", "PC88.FNT"})
        read_font_file(progdir_path(fallback), missing);
    // The bitmap has no 8 x 8 glyphs, so the slow drawing is skipped when nothing else is missing.
    if (!missing.only_8x8_at_most()) read_font_bitmap(host_font_bitmap(), missing);
    return supplied;
}
