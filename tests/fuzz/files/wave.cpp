// WAVE files in each format, decoded to any rate.
#include "audio/samples.h"
#include "audio/wavedec.h"
#include "support/bits.h"
#include "tests/fuzz/fuzzer.h"

namespace {

// For the ADPCM formats, frames_in_block follows from the block size. Tag 2 in mono has a 7-byte
// header that holds 2 samples, then 25 bytes of two samples each: 52. Tag 0x11 in mono has a
// 4-byte header that holds 1 sample, then 28 bytes: 57. PCM has no such field and gets 0.
constexpr struct wave_format {
    uint16_t tag, channels, block_size, bits, frames_in_block;
} formats[] = {
    {1, 1, 1, 8, 0},   {1, 2, 2, 8, 0},   {1, 1, 2, 16, 0},     {1, 2, 4, 16, 0},
    {2, 1, 32, 4, 52}, {2, 2, 32, 4, 20}, {0x11, 1, 32, 4, 57}, {0x11, 2, 32, 4, 25},
};

byte_vector wave_file(const wave_format& format, byte_view data) {
    // Every field is written as 16 bits, so the 32-bit rate takes two of them, low half first. 12
    // is the size in bytes of the six fields behind it: the frames in a block, the number of
    // coefficient pairs, 2, and the pairs 256, 0 and 512, -256.
    const int32_t fields[] = {format.tag,
                              format.channels,
                              22050,
                              0,
                              0,
                              0,
                              format.block_size,
                              format.bits,
                              12,
                              format.frames_in_block,
                              2,
                              256,
                              0,
                              512,
                              -256};
    byte_vector file = seed_of({}, "RIFFsizeWAVEfmt ");
    append_le<uint32_t>(file, 2 * std::size(fields));
    for (const int32_t field : fields) append_le<int16_t>(file, field);
    append_bytes(file, bytes_of_text("data"));
    append_le<uint32_t>(file, data.size());
    append_bytes(file, data);
    return file;
}

void run(fuzz_input& input) {
    const wave_format& format = input.one_of(formats);
    const byte_vector file = input.damaged(wave_file(format, input.piece()));
    const unsigned rate = input.one_of({22050, 8000, 11025, 44100, 96000, 0});
    sample_load_image(file, rate);

    std::optional<wavedec_context> decoder = wavedec_open(file);
    if (!decoder || !wavedec_set_output(*decoder, rate, 2)) return;
    // Holds 2 to 257 samples, so at least one stereo frame. An empty buffer would end the loop at
    // once, and an odd size leaves room for half a frame.
    std::vector<int16_t> samples(2 + input.byte());
    while (wavedec_read(*decoder, samples) > 0) {
    }
}

const fuzz_subject subject("wave", run, [] { return seeds_for_kinds(std::size(formats), 300); });

}  // namespace
