// Fonts, as bitmaps and as ROM dumps, and the other pictures that the program reads.
#include "display/font/font_bitmap.h"
#include "display/font/rom_files.h"
#include "frontend/windows/logic/pixel_kit.h"
#include "support/formats/bmp.h"
#include "support/host/file.h"
#include "tests/fuzz/fuzzer.h"

namespace {

void read_bitmap_font(fuzz_input& input) {
    // Drawn once and kept. damaged takes its file by value, so each input spoils a copy.
    static const byte_vector sound = draw_font_bitmap(nullptr);
    missing_parts missing;
    read_font_bitmap(input.damaged(sound), missing);
}

void read_rom_font(fuzz_input& input) {
    // These dumps are read with no header of their own making, so noise serves as well as real
    // glyphs.
    static const byte_vector noise = noise_bytes(300 * kilobyte);
    const char* const name =
        input.one_of<const char*>({"FONT.ROM", "KANJI1.ROM", "KANJI2.ROM", "PC88.FNT", "SUBSYS_C.ROM",
                                   "KANJI.ROM", "FNT0808.X1", "FNT0816.X1", "FNT1616.X1", "CGROM.DAT"});
    const std::string path = program_folder().write(name, input.damaged(noise));
    missing_parts missing;
    read_rom_files(rom_file_type(name), program_folder().path(), missing);
    // The folder outlives the input. A dump left here could be found by a later input that writes
    // another name.
    hostfile_delete(path);
}

void draw_picture(fuzz_input& input) {
    constexpr int side = 16;
    const byte_vector file = input.damaged(bmp4_draw(11, 7, {}, [](const pixel_buffer&) {}));
    if (const std::optional<bmp_view> picture = bmp_parse(file)) {
        // The first and last rows bound all the others. For the undamaged picture a row is 11
        // pixels of 4 bits, 44 bits, which BMP pads to 8 bytes.
        for (const int32_t y : {0, picture->height() - 1})
            require(picture->row(y).size() == bmp_row_stride(picture->info), "a picture has all its rows");
    }
    byte_vector pixels(side * side);
    // Draws into 16 by 16 pixels of one byte each, even when bmp_parse has refused the file. A
    // damaged header may claim a picture larger than this target.
    pixel_put_bmp4({pixels.data(), side, side, 1, side, 8}, file, std::identity());
}

void run(fuzz_input& input) {
    input.one_of({read_bitmap_font, read_rom_font, draw_picture})(input);
}

const fuzz_subject subject("pictures", run, [] { return seeds_for_kinds(3, 64); });

}  // namespace
