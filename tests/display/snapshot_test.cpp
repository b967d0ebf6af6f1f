/*
 * Writes screenshots as BMP and GIF files and checks that they show the right colours, with
 * ImageMagick's convert as an independent reader. The fixture builds the expected bytes, writes
 * both files and compares what is decoded from them. The tests hand it either pictures captured
 * from the running machine or made-up images with a chosen number of colours.
 */
#include "display/render/snapshot.h"

#include <cstdlib>

#include "tests/display/display_test.h"

namespace {

struct screenshot : display_test {
    // Three bytes a pixel, as ImageMagick reads the file.
    byte_vector decoded(const std::string& path) {
        const std::string raw = folder.path("decoded");
        // With -regard-warnings even a mere warning from the reader makes the exit status, and so
        // the test, fail.
        EXPECT_EQ(std::system(("convert -regard-warnings '" + path + "' -depth 8 'rgb:" + raw + "'").c_str()),
                  0);
        return read_file(raw);
    }

    void expect_files_to_show(const snapshot_image& image, auto colour_at) {
        byte_vector expected;
        for (uint32_t i = 0; i < image.width * image.height; ++i) {
            const uint32_t colour = colour_at(i % image.width, i / image.width);
            expected.insert(expected.end(), {byte_at(colour, 2), byte_at(colour, 1), byte_at(colour, 0)});
        }
        ASSERT_TRUE(snapshot_write_bmp(image, folder.path("shot.bmp")));
        EXPECT_TRUE(decoded(folder.path("shot.bmp")) == expected);
        // A GIF holds at most 256 colours. With more, the writer has to return false and there is
        // nothing to decode.
        const bool fits_gif = image.colours.size() <= 256;
        ASSERT_EQ(snapshot_write_gif(image, folder.path("shot.gif")), fits_gif);
        EXPECT_TRUE(!fits_gif || decoded(folder.path("shot.gif")) == expected);
    }
};

TEST_F(screenshot, shows_what_the_screen_shows_in_every_mode) {
    void (*const modes[])() = {
        use_16_colours,
        use_256_colours,
        [] { ioport_out8(0x68, 0x09); },
        [] { gdc.display_mode |= display_15khz; },
    };
    machine_config.skipline = true;
    for (const auto set_mode : modes) {
        start();
        set_mode();
        for (const byte_span memory :
             {memory_range(mem::text_codes, 0x2400), memory_range(mem::plane_b, 0x18000), byte_span(vram256)})
            std::ranges::copy(noise_bytes(memory.size()), memory.begin());
        run_frames(1);
        const auto image = snapshot_capture();
        ASSERT_EQ(int(image->height), screen.height);
        expect_files_to_show(*image, [](int x, int y) { return screen.pixel(x, y); });
    }
}

// The noise fills the GIF's table of codes several times over.
TEST_F(screenshot, the_number_of_colours_chooses_the_depth) {
    for (const auto& [count, bits] :
         {std::pair{1, 1}, {2, 1}, {3, 4}, {16, 4}, {17, 8}, {256, 8}, {257, 24}}) {
        SCOPED_TRACE(count);
        // The odd width makes BMP rows need padding: 301 pixels of one bit are 38 bytes, filled up
        // to 40.
        snapshot_image image{301, 200, {}, {}};
        for (int i = 0; i < count; ++i) image.colours.push_back(0x10203 + i * 0x3F11);
        // A noise byte ends at 255, so counting down from count - 1 is what lets index 256 appear
        // among 257 colours.
        for (const uint8_t noise : noise_bytes(image.width * image.height))
            image.pixels.push_back(count - 1 - noise % count);
        expect_files_to_show(image,
                             [&](int x, int y) { return image.colours[image.pixels[y * image.width + x]]; });
        // Offset 28 holds the BMP's bits per pixel.
        EXPECT_EQ(read_le<uint16_t>(read_file(folder.path("shot.bmp")), 28), bits);
    }
    EXPECT_FALSE(snapshot_write_bmp({1, 1, {0}, {0}}, folder.path("no such folder/shot.bmp")));
}

}  // namespace
