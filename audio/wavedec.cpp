/*
 * Turns a WAVE image into interleaved 16-bit samples, a block at a time. Opening walks the chunks;
 * the format chunk picks one of three block decoders and sets how many bytes each block takes. A
 * read pulls that many bytes from the data chunk, the chosen decoder fills `block`, and a
 * converter for each output channel turns it into `samples` at the output rate. Frames are handed
 * out from there until they run out, and then the next block is fetched. A decoder refuses a block
 * by leaving `block` empty, which ends the stream for good.
 */
#include "audio/wavedec.h"

#include <algorithm>
#include <array>

#include "audio/mixer.h"

namespace {

// These limits hold for the file's own rate too, since wavedec_open passes it through
// wavedec_set_output.
constexpr unsigned lowest_rate = 8000;
constexpr unsigned highest_rate = 96000;

enum class wave_tag : uint16_t { pcm = 0x01, ms_adpcm = 0x02, ima_adpcm = 0x11 };

// Read from the chunk in one piece, so the order and widths of the fields are the file's.
struct wave_format {
    wave_tag tag;
    uint16_t channels;
    uint32_t rate;
    uint32_t bytes_per_second;
    uint16_t block_align;
    uint16_t bits;
};
static_assert(sizeof(wave_format) == 16);

// ---- PCM

template <typename Stored>
void wavedec_pcm_block(wavedec_context& decoder, byte_view bytes) {
    // A trailing part of a frame is dropped: 7 bytes of 16-bit stereo hold 3 whole samples, of
    // which 2 are kept.
    decoder.block.resize(bytes.size() / sizeof(Stored) / decoder.channels * decoder.channels);
    for (byte_reader reader(bytes); int16_t & sample : decoder.block) {
        const Stored stored = reader.read<Stored>();
        // Bytes are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes 32512.
        sample = static_cast<int16_t>(sizeof(Stored) == 1 ? (stored - 128) * 256 : stored);
    }
}

bool wavedec_pcm_init(wavedec_context& decoder, const wave_format& format) {
    constexpr size_t frames_per_block = 2048;
    // PCM has no blocks of its own, so this only sets how much is decoded at once: 8192 bytes for
    // 16-bit stereo.
    decoder.block_bytes = format.block_align * frames_per_block;
    decoder.decode_block = format.bits == 8 ? wavedec_pcm_block<uint8_t> : wavedec_pcm_block<int16_t>;
    return (format.bits == 8 || format.bits == 16) && format.block_align == format.bits / 8 * format.channels;
}

// ---- Microsoft ADPCM

constexpr size_t msadpcm_header_bytes = 7;  // for each channel
using msadpcm_coefficients = std::array<int16_t, 2>;

struct msadpcm_channel {
    msadpcm_coefficients weights;
    int64_t delta;
    int64_t latest;
    int64_t earlier;

    int16_t decode(int nibble) {
        static constexpr int adaptation[] = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};
        // The weights have 8 fraction bits. With weights 512 and -256, samples of 80 and then 100
        // predict (51200 - 20480) >> 8 = 120.
        const int64_t predicted = (latest * weights[0] + earlier * weights[1]) >> 8;
        const int16_t sample = saturate_s16(predicted + (nibble < 8 ? nibble : nibble - 16) * delta);
        // Adapted only after the sample has used it: a delta of 100 and a nibble of 7 leave 239
        // for the next one. The floor matters because a delta of 0 could never grow again.
        delta = std::clamp<int64_t>(delta * adaptation[nibble] >> 8, 16, INT32_MAX);
        earlier = latest;
        latest = sample;
        return sample;
    }
};

void wavedec_msadpcm_block(wavedec_context& decoder, byte_view bytes) {
    if (bytes.size() < msadpcm_header_bytes * decoder.channels) return;

    std::array<msadpcm_channel, 2> both{};
    const auto channels = std::span(both).first(decoder.channels);
    byte_reader reader(bytes);
    for (msadpcm_channel& channel : channels) {
        const size_t offset = reader.read<uint8_t>() * sizeof(msadpcm_coefficients);
        // The table is a whole number of pairs, so an offset inside it has a full pair behind it.
        // Returning here leaves the block empty, which refuses it.
        if (offset >= decoder.coefficients.size()) return;
        channel.weights = read_le<msadpcm_coefficients>(decoder.coefficients, offset);
    }
    // The header goes field by field, not channel by channel: every channel's delta, then every
    // latest, then every earlier.
    for (const auto field : {&msadpcm_channel::delta, &msadpcm_channel::latest, &msadpcm_channel::earlier}) {
        for (msadpcm_channel& channel : channels) channel.*field = reader.read<int16_t>();
    }

    // The header's two samples are the block's first two frames, the older one first.
    for (const msadpcm_channel& channel : channels) decoder.block.push_back(saturate_s16(channel.earlier));
    for (const msadpcm_channel& channel : channels) decoder.block.push_back(saturate_s16(channel.latest));
    for (const uint8_t byte : reader.take(reader.left())) {
        // The high nibble comes first. In mono, front and back are the same channel, so it decodes
        // both nibbles in turn.
        decoder.block.push_back(channels.front().decode(byte >> 4));
        decoder.block.push_back(channels.back().decode(byte & 15));
    }
}

bool wavedec_msadpcm_init(wavedec_context& decoder, const wave_format& format, byte_reader extension) {
    const auto extra_size = extension.read<uint16_t>();
    const auto frames_per_block = extension.read<uint16_t>();
    const auto count = extension.read<uint16_t>();
    decoder.coefficients = extension.take(count * sizeof(msadpcm_coefficients));
    decoder.block_bytes = format.block_align;
    decoder.decode_block = wavedec_msadpcm_block;

    // A channel's 7 header bytes give 2 frames and each later byte gives 2 more, so n bytes make
    // 2n - 12 frames: 256 bytes make 500.
    const bool block_agrees = format.block_align % format.channels == 0 &&
                              format.block_align >= msadpcm_header_bytes * format.channels &&
                              format.block_align / format.channels * 2 == frames_per_block + 12;
    // The extra size has to cover the frame count and the pair count, 4 bytes together, and 4
    // bytes for each pair. The ok() test refuses a table that is cut short.
    return format.bits == 4 && extension.ok() && count != 0 && extra_size >= 4 * count + 4 && block_agrees;
}

// ---- IMA ADPCM

constexpr size_t ima_group_bytes = 4;  // a channel's header, and each run of its samples

// Each step is roughly a tenth above the one before, so adding 8 to the index about doubles the
// step, as from 16 to 34.
constexpr auto ima_steps = std::to_array<int16_t>(
    {7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
     31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
     130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
     544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
     2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
     9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767});

struct ima_channel {  // as a block's header holds it
    int16_t sample;
    uint8_t step_index;
    uint8_t reserved;

    int16_t decode(int nibble) {
        static constexpr int index_change[] = {-1, -1, -1, -1, 2, 4, 6, 8};
        const int magnitude = nibble & 7;
        // A step of 16 and a magnitude of 3 give 16 * 7 >> 3 = 14. It must be taken before the
        // index moves on for the next nibble.
        const int difference = ima_steps[step_index] * (2 * magnitude + 1) >> 3;
        step_index = std::clamp<int>(step_index + index_change[magnitude], 0, ima_steps.size() - 1);
        return sample = saturate_s16(nibble & 8 ? sample - difference : sample + difference);
    }
};

void wavedec_ima_block(wavedec_context& decoder, byte_view bytes) {
    // Unlike the other two decoders, this one drops a short last block whole. A full block has at
    // least one group for each channel, so `groups - 1` below cannot wrap.
    if (bytes.size() < decoder.block_bytes) return;

    const size_t stride = decoder.channels;
    const size_t groups = bytes.size() / stride / ima_group_bytes;
    // One sample comes from the header and 8 from each later group. A stereo block of 2048 bytes
    // has 256 groups a channel, hence 2041 frames.
    decoder.block.resize((1 + (groups - 1) * 2 * ima_group_bytes) * stride);
    for (size_t side = 0; side < stride; ++side) {
        auto channel = read_le<ima_channel>(bytes, side * ima_group_bytes);
        // The index comes from the file and would otherwise read past the end of the step table.
        if (channel.step_index >= ima_steps.size()) channel.step_index = 0;
        size_t at = side;
        decoder.block[at] = channel.sample;
        for (size_t group = 1; group < groups; ++group) {
            // Groups alternate between the channels: in stereo, the right channel's first run
            // starts at byte (1 * 2 + 1) * 4 = 12.
            const byte_view run = bytes.subspan((group * stride + side) * ima_group_bytes, ima_group_bytes);
            for (const uint8_t byte : run) {
                // The low nibble comes first here, the reverse of Microsoft ADPCM.
                decoder.block[at += stride] = channel.decode(byte & 15);
                decoder.block[at += stride] = channel.decode(byte >> 4);
            }
        }
    }
}

bool wavedec_ima_init(wavedec_context& decoder, const wave_format& format) {
    decoder.block_bytes = format.block_align;
    decoder.decode_block = wavedec_ima_block;
    const size_t channel_bytes = format.block_align / format.channels;
    return format.bits == 4 && channel_bytes != 0 && channel_bytes % ima_group_bytes == 0;
}

// ---- The file

struct riff_chunk {
    std::string_view name;
    byte_view contents;  // cut to the image
};

riff_chunk next_chunk(byte_reader& file) {
    const std::string_view name = text_of_bytes(file.take(4));
    const auto size = file.read<uint32_t>();
    // The state is tested before the contents are taken, so a chunk whose size runs past the image
    // still keeps its name.
    return file.ok() ? riff_chunk{name, file.take(size)} : riff_chunk{};
}

bool parse_format(wavedec_context& decoder, byte_reader chunk) {
    const auto format = chunk.read<wave_format>();
    // This has to come before the set-up functions, which divide by the channel count.
    if (format.channels != 1 && format.channels != 2) return false;
    decoder.rate = format.rate;
    decoder.channels = format.channels;
    switch (format.tag) {
    case wave_tag::pcm: return wavedec_pcm_init(decoder, format);
    // The reader has moved past the common fields and stands at the extension.
    case wave_tag::ms_adpcm: return wavedec_msadpcm_init(decoder, format, chunk);
    case wave_tag::ima_adpcm: return wavedec_ima_init(decoder, format);
    default: return false;
    }
}

bool wavedec_parse_header(wavedec_context& decoder, byte_view image) {
    byte_reader file(image);
    const std::string_view header = text_of_bytes(file.take(12));
    if (!header.starts_with("RIFF") || !header.ends_with("WAVE")) return false;

    riff_chunk chunk = next_chunk(file);
    if (chunk.name != "fmt " || !parse_format(decoder, byte_reader(chunk.contents))) return false;
    while (file.ok() && chunk.name != "data") chunk = next_chunk(file);
    decoder.data = byte_reader(chunk.contents);
    return chunk.name == "data";
}

// ---- Conversion

void wavedec_convert(wavedec_context& decoder) {
    auto& first = decoder.outputs.front();
    auto& second = decoder.outputs.back();
    for (size_t at = 0; at < decoder.block.size(); at += decoder.channels) {
        const int32_t left = decoder.block[at];
        // For a mono file this is the same sample as the left one.
        const int32_t right = decoder.block[at + decoder.channels - 1];
        if (decoder.outputs.size() == 1) {
            first.converter.feed((left + right) >> 1, first.samples);
        } else {
            first.converter.feed(left, first.samples);
            second.converter.feed(right, second.samples);
        }
    }
}

// Decodes blocks until an output frame is waiting. False at the end of the data.
bool have_frame(wavedec_context& decoder) {
    // This loops because a block may be too short to yield even one frame at a lower output rate.
    while (decoder.frames_read == decoder.outputs.front().samples.size()) {
        decoder.block.clear();
        decoder.decode_block(decoder, decoder.data.take(decoder.block_bytes));
        if (decoder.block.empty()) {
            decoder.data = byte_reader({});  // nothing follows a block that was refused
            return false;
        }
        // Cleared only once a block has arrived. At the end, frames_read still equals the old
        // size, so a further call comes back to false.
        for (auto& output : decoder.outputs) output.samples.clear();
        decoder.frames_read = 0;
        wavedec_convert(decoder);
    }
    return true;
}

}  // namespace

std::optional<wavedec_context> wavedec_open(byte_view image) {
    wavedec_context decoder;
    if (!wavedec_parse_header(decoder, image)) return {};
    if (!wavedec_set_output(decoder, decoder.rate, decoder.channels)) return {};
    return decoder;
}

bool wavedec_set_output(wavedec_context& decoder, unsigned rate, unsigned channels) {
    if (rate < lowest_rate || rate > highest_rate || (channels != 1 && channels != 2)) return false;
    using converter = decltype(wavedec_context::output_channel::converter);
    // The ratio is output over input: 44100 from a file of 22050 is twice unity. New converters
    // with no samples match a frames_read of 0, so the next read starts by decoding.
    decoder.outputs.assign(channels, {converter(rate * converter::unity / decoder.rate)});
    decoder.frames_read = 0;
    return true;
}

size_t wavedec_read(wavedec_context& decoder, std::span<int16_t> samples) {
    size_t written = 0;
    // Room is checked first, so no block is decoded for a frame that would not fit. Five slots in
    // stereo take two frames and leave the last slot untouched.
    while (written + decoder.outputs.size() <= samples.size() && have_frame(decoder)) {
        for (const auto& output : decoder.outputs) samples[written++] = output.samples[decoder.frames_read];
        ++decoder.frames_read;
    }
    return written;
}
