/*
 * Checks the WAV decoder against file images built in memory and against SoX. A header description
 * becomes a complete file, which a helper opens, sets to an output format if one is asked for, and
 * reads to the end. The helper returns an empty list both for a refusal and for a file without
 * samples, so the test that must see a refusal calls wavedec_open itself.
 */
#include "audio/wavedec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/harness/files.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using samples = std::vector<int16_t>;

struct wave {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t block_align = 2;
    uint16_t bits = 16;
    samples extension{};

    byte_vector holding(byte_view data) const {
        byte_vector file;
        append_bytes(file, bytes_of_text("RIFFsizeWAVEfmt "));
        append_le<uint32_t>(file, 16 + 2 * extension.size());
        for (const uint32_t field : {tag + 0x10000u * channels, rate, 0u, block_align + 0x10000u * bits})
            append_le<uint32_t>(file, field);
        for (const int16_t field : extension) append_le<int16_t>(file, field);
        // The explicit length keeps the zero bytes, at which a plain literal would end. The chunk
        // holds one byte, "-", and "data" follows it directly.
        append_bytes(file, bytes_of_text(std::string_view("odd \1\0\0\0-data", 13)));
        append_le<uint32_t>(file, data.size());
        append_bytes(file, data);
        return file;
    }
};

// Reads in small pieces, so that the end of a piece falls anywhere.
samples decode(byte_view image, unsigned rate = 0, unsigned channels = 0) {
    std::optional<wavedec_context> decoder = wavedec_open(image);
    if (!decoder || (rate != 0 && !wavedec_set_output(*decoder, rate, channels))) return {};
    samples all;
    for (int16_t piece[6]; const size_t count = wavedec_read(*decoder, piece);)
        all.insert(all.end(), piece, piece + count);
    return all;
}

TEST(wavedec, converts_rates_and_channels) {
    const wave narrow{.rate = 11025, .block_align = 1, .bits = 8};
    EXPECT_THAT(decode(narrow.holding(byte_vector{0x81, 0x00}), 22050, 1),
                ElementsAre(256, 256, -32768, -32768));
    EXPECT_THAT(decode(narrow.holding(byte_vector{0xFF}), 11025, 2), ElementsAre(32512, 32512));

    // Each output is the mean of the stretch of input that it covers, rounded down: -5 and 0 give
    // -3. From 8000 to 12000 that stretch is 2/3 of a sample, so the middle output takes equal
    // parts of 100 and 300.
    const int16_t values[] = {100, 300, -5, 0, 1000, 2000};
    EXPECT_THAT(decode(wave{.rate = 44100}.holding(bytes_of(values)), 22050, 1), ElementsAre(200, -3, 1500));
    EXPECT_THAT(decode(wave{.rate = 8000}.holding(bytes_of(values).first(4)), 12000, 1),
                ElementsAre(100, 200, 300));
    const byte_vector stereo = wave{.channels = 2, .block_align = 4}.holding(bytes_of(values));
    EXPECT_THAT(decode(stereo, 22050, 1), ElementsAre(200, -3, 1500));
    // Frames (100, 300) and (-5, 0) give 47 and 150; the third frame has no partner and gives
    // nothing.
    EXPECT_THAT(decode(stereo, 11025, 2), ElementsAre(47, 150));
    EXPECT_THAT(decode(stereo, 96001, 2), IsEmpty());
}

TEST(wavedec, agrees_with_sox_in_every_format) {
    const temp_folder folder;
    // SoX rounds each IMA step its own way, and the difference adds up along a block.
    for (const auto& [encoding, tolerance] :
         {std::pair{"unsigned -b 8", 0}, {"signed -b 16", 0}, {"ms-adpcm", 0}, {"ima-adpcm", 150}}) {
        for (const std::string channels : {"1", "2"}) {
            SCOPED_TRACE(encoding + (", " + channels));
            const std::string command = "cd " + folder.path() + " && sox -R -n -r 22050 -c " + channels +
                                        " -e " + encoding + " a.wav synth 0.3 sine 440 sine 700 vol 0.8 && " +
                                        "sox a.wav -e signed -b 16 a.raw";
            ASSERT_EQ(std::system(command.c_str()), 0);
            const samples ours = decode(read_file(folder.path("a.wav")));
            const byte_vector theirs = read_file(folder.path("a.raw"));
            ASSERT_EQ(ours.size() * 2, theirs.size());
            for (size_t i = 0; i < ours.size(); ++i)
                ASSERT_NEAR(ours[i], read_le<int16_t>(theirs, 2 * i), tolerance) << i;
        }
    }
}

TEST(wavedec, odd_adpcm_blocks) {
    const wave ms{.tag = 2, .block_align = 8, .bits = 4, .extension = {8, 4, 1, 256, 0}};
    // The first block has step 16 and the samples 20 and 10, the later one first. Nibble 1 gives
    // 20 * 256 / 256 + 16 = 36, and nibble F, which is -1, gives 36 - 16 = 20. The last 7 bytes
    // are a bare header and still give two samples.
    const byte_vector whole_then_header{0, 16, 0, 20, 0, 10, 0, 0x1F, 0, 16, 0, 2, 0, 1, 0};
    EXPECT_THAT(decode(ms.holding(whole_then_header)), ElementsAre(10, 20, 36, 20, 1, 2));
    EXPECT_THAT(decode(ms.holding(byte_vector{1, 16, 0, 20, 0, 10, 0, 0x1F})), IsEmpty())
        << "no such predictor";

    // The step triples with every nibble.
    byte_vector runaway{0, 0xFF, 0x7F, 0, 0x80, 0, 0x80};
    // The 57 bytes of 0x88 are 114 nibbles of -8, so the step must be limited somewhere.
    runaway.resize(64, 0x88);
    const wave long_block{.tag = 2, .block_align = 64, .bits = 4, .extension = {8, 116, 1, -32768, -32768}};
    EXPECT_EQ(decode(long_block.holding(runaway)).back(), -32768);

    const wave ima{.tag = 0x11, .block_align = 8, .bits = 4};
    // Index 100 lies beyond the step table and counts as 0, where the step is 7. The low nibble
    // comes first: 7 adds 15 * 7 / 8 = 13, then F subtracts 15 * 16 / 8 = 30. The three bytes left
    // over are too few for a block header.
    EXPECT_THAT(decode(ima.holding(byte_vector{50, 0, 100, 0, 0xF7, 0, 0, 0, 1, 2, 3})),
                ElementsAre(50, 63, 33, 37, 40, 43, 46, 48, 50));
}

TEST(wavedec, refuses_what_it_cannot_decode_safely) {
    const wave refused[] = {
        {.channels = 0},
        {.channels = 3, .block_align = 6},
        {.rate = 7999},
        {.block_align = 4},
        {.block_align = 3, .bits = 24},
        {.tag = 0x55},
        {.tag = 2, .block_align = 8, .bits = 4, .extension = {8, 4, 0}},
        {.tag = 2, .block_align = 8, .bits = 4, .extension = {30000, 4, 7000, 256, 0}},
        {.tag = 2, .block_align = 6, .bits = 4, .extension = {8, 0, 1, 256, 0}},
        {.tag = 2, .channels = 2, .block_align = 17, .bits = 4, .extension = {8, 4, 1, 256, 0}},
        {.tag = 0x11, .block_align = 0, .bits = 4},
        {.tag = 0x11, .block_align = 6, .bits = 4},
    };
    for (const wave& each : refused)
        EXPECT_FALSE(wavedec_open(each.holding(noise_bytes(64)))) << &each - refused;

    byte_vector file = wave{}.holding(noise_bytes(8));
    const size_t data_start = file.size() - 8;
    // A file cut off before its data gives nothing; one cut off within it gives the whole samples
    // that are left, so 3 bytes give 1.
    for (size_t size = 0; size <= file.size(); ++size)
        EXPECT_EQ(decode(byte_vector(file.begin(), file.begin() + size)).size(),
                  (std::max(size, data_start) - data_start) / 2);
    // Offset 40 is the size of the "odd " chunk, whose header starts at 36: in 32 bits, 44 +
    // 0xFFFFFFF8 wraps to 36.
    write_le<uint32_t>(file, 40, 0xFFFFFFF8);  // a chunk size that would lead back to its own header
    EXPECT_FALSE(wavedec_open(file));
}

}  // namespace
