/*
 * Turns a GF1 patch in a stream into an instrument whose figures are in the player's own units.
 * gf1_load_instrument checks the header of the file, then has load_sample take the samples in file
 * order, since only a sample's own header tells where the next one starts. Within load_sample the
 * data is widened, measured for loudness and given its modes before the loop is placed, and only
 * then may a sample of fixed pitch be converted to the output rate. A short read or an unplayable
 * figure gives up the whole instrument.
 */
#include "audio/synth/patch.h"

#include <algorithm>
#include <cstdlib>

#include "audio/rate_converter.h"
#include "audio/synth/tables.h"
#include "support/bits.h"

namespace {

using namespace std::string_view_literals;

// The most samples that a position can count.
constexpr uint32_t longest_sample = INT32_MAX >> synth_fraction_bits;

struct gf1_file_header {
    char signature[12];
    char id[10];
    char description[60];
    uint8_t instruments;
    uint8_t unused0[68];
    uint8_t layers;
    uint8_t unused1[46];
    uint8_t samples;
    uint8_t unused2[40];
};
static_assert(sizeof(gf1_file_header) == 239);

struct gf1_modulation {
    uint8_t sweep;
    uint8_t rate;
    uint8_t depth;

    // A rate of zero has to count as off, because convert_vibrato divides by it.
    bool is_on() const { return rate != 0 && depth != 0; }
};

#pragma pack(push, 1)
// Without packing, low_frequency would move from offset 22 to 24 and no longer match the bytes
// read over it.
struct gf1_sample_header {
    char name[7];
    uint8_t loop_fractions;  // sixteenths of a sample: the start's in the low nibble, the end's in the high
    uint32_t length;         // in bytes, like the next two
    uint32_t loop_start;
    uint32_t loop_end;
    uint16_t sample_rate;
    uint32_t low_frequency;
    uint32_t high_frequency;
    uint32_t root_frequency;
    uint16_t tune;
    uint8_t balance;
    std::array<uint8_t, synth_envelope_stages> envelope_rates;  // xx------ range, --xxxxxx increment
    std::array<uint8_t, synth_envelope_stages> envelope_offsets;
    gf1_modulation tremolo;
    gf1_modulation vibrato;
    uint8_t modes;
    uint8_t unused[40];

    uint32_t samples_in(uint32_t bytes) const { return modes & gf1_mode::sixteen_bits ? bytes / 2 : bytes; }
};
#pragma pack(pop)
static_assert(sizeof(gf1_sample_header) == 96);

bool read_all(stream& file, byte_span buffer) {
    return stream_read(file, buffer) == buffer.size();
}

bool is_patch(const gf1_file_header& header) {
    // The views take in the closing zeros, so the literals carry theirs too: 11 characters and a
    // zero fill the 12 bytes. At least one sample is demanded because gf1_load_instrument looks at
    // the first.
    const std::string_view signature(header.signature, sizeof(header.signature));
    return (signature == "GF1PATCH110\0"sv || signature == "GF1PATCH100\0"sv) &&
           std::string_view(header.id, sizeof(header.id)) == "ID#000002\0"sv && header.instruments <= 1 &&
           header.layers <= 1 && header.samples != 0;
}

bool is_playable(const gf1_sample_header& header) {
    // The limit covers the loop points as well as the length, so that place_loop can shift each of
    // them without overflow: 524287 samples and 15 sixteenths make 8388607, and 256 times that
    // still fits 31 bits. A rate of zero is refused because it marks a resampled sample, and a
    // root of zero because pitches are divided by it.
    const uint32_t farthest = std::max({header.length, header.loop_start, header.loop_end});
    return header.length != 0 && header.samples_in(farthest) <= longest_sample && header.sample_rate != 0 &&
           header.root_frequency != 0 && header.root_frequency <= INT32_MAX;
}

// Many patches carry an envelope that does nothing, or that never dies away.
bool envelope_is_useful(const gf1_sample_header& header) {
    constexpr uint8_t fastest_rate = 0x3F;
    constexpr uint8_t audible_offset = 100;
    return std::ranges::count(header.envelope_rates, fastest_rate) != synth_envelope_stages &&
           header.envelope_offsets.back() < audible_offset;
}

uint8_t choose_modes(const gf1_sample_header& header, const synth_cfg_entry& entry) {
    using namespace gf1_mode;
    constexpr uint8_t any_loop = looping | bidirectional | reverse;

    // The loop is stripped before the automatic choice, so a sample that loses it there loses its
    // envelope as well. Under that choice 0x44 becomes 0x64, then 0x24 if the envelope proves
    // useless, while 0x60, which has no loop, ends as 0.
    uint8_t modes = header.modes;
    if (modes & looping) modes |= sustain;
    if (entry.strip_loop) set_bits(modes, any_loop | sustain, false);
    if (entry.envelope == envelope_choice::strip) set_bits(modes, envelope, false);
    if (entry.envelope == envelope_choice::automatic) {
        if (!(modes & any_loop)) set_bits(modes, sustain, false);
        if (!(modes & sustain) || !envelope_is_useful(header)) set_bits(modes, envelope, false);
    }
    return modes;
}

// A patch's rates are those of the card at 44100 Hz.
void convert_envelope(synth_sample& sample, const gf1_sample_header& header, unsigned output_rate) {
    for (unsigned stage = 0; stage < synth_envelope_stages; ++stage) {
        const uint8_t rate = header.envelope_rates[stage];
        // The two range bits choose a shift of 9, 6, 3 or 0, so 0x3F gives 63 << 9 = 32256.
        // Multiplying by 44100 before dividing keeps precision, and that product still fits 32
        // bits.
        const uint32_t increment = bit_field(rate, 0, 6) << (3 * (3 - bit_field(rate, 6, 2)));
        sample.envelope_rates[stage] = increment * 44100 / output_rate * 352;
        sample.envelope_offsets[stage] = header.envelope_offsets[stage] << 16;
    }
}

// A patch gives a modulation's rate in 38ths of a hertz, and its sweep in 38ths of a second.
constexpr int32_t modulation_unit = 38;

synth_modulation convert_tremolo(gf1_modulation tremolo, int32_t output_rate) {
    if (!tremolo.is_on()) return {};
    // A sweep of zero leaves the increment at 0, which the voice takes as full depth at once. At
    // 44100 Hz a rate of 38 gives a pace of 8; a whole wave is 16384 of that phase, so 2048
    // control steps of 22 frames, or about a second.
    return {.sweep_increment = tremolo.sweep ? 54788096 / (tremolo.sweep * output_rate) : 0,
            .pace = tremolo.rate * 360448 / (output_rate * modulation_unit),
            .depth = tremolo.depth};
}

synth_modulation convert_vibrato(gf1_modulation vibrato, int32_t output_rate) {
    if (!vibrato.is_on()) return {};
    const int32_t steps = vibrato.rate * 64;
    // At 44100 Hz a rate of 38 gives a pace of 689 frames, so the wave's 64 steps last 44096. A
    // sweep of 38 then adds 1024 a step and reaches the full 65536 after 64 of them.
    return {.sweep_increment = vibrato.sweep ? 94633984 / (vibrato.sweep * steps) : 0,
            .pace = output_rate * modulation_unit / steps,
            .depth = vibrato.depth};
}

std::vector<int16_t> widen(byte_view bytes, const gf1_sample_header& header) {
    const uint16_t offset = bits_if(header.modes & gf1_mode::is_unsigned, 0x8000);
    std::vector<int16_t> data(header.samples_in(bytes.size()));
    for (size_t i = 0; i < data.size(); ++i) {
        // An 8-bit value fills both halves of the word so that it spans the full range: unsigned
        // 0xFF becomes 0xFFFF and then 32767, and 0x00 becomes -32768.
        const uint16_t stored = header.modes & gf1_mode::sixteen_bits ? read_le<uint16_t>(bytes, 2 * i)
                                                                      : make_word(bytes[i], bytes[i]);
        data[i] = static_cast<int16_t>(stored ^ offset);
    }
    return data;
}

int32_t choose_volume(std::span<const int16_t> data, const synth_cfg_entry& entry) {
    constexpr int32_t unity = 128;
    constexpr int32_t full_scale = 32768;
    if (entry.amplification) return *entry.amplification * unity / 100;
    // Starting at a quarter of full scale caps the volume at 512, four times unity, and keeps
    // silence from dividing by zero. A peak of 16384 gives 256.
    int32_t peak = full_scale / 4;
    for (const int16_t value : data) peak = std::max(peak, std::abs(value));
    return full_scale * unity / peak;
}

void place_loop(synth_sample& sample, const gf1_sample_header& header) {
    const auto position = [&](uint32_t bytes, uint32_t sixteenths) {
        // 100 samples and 8 sixteenths become 1608 << 8 = 411648, which is 100.5 * 4096. A point
        // behind the end of the data is drawn back to it.
        const int32_t exact = (header.samples_in(bytes) * 16 + sixteenths) << (synth_fraction_bits - 4);
        return std::min(exact, sample.length);
    };
    // Has to come first, as position() clamps to it.
    sample.length = static_cast<int32_t>(sample.data.size() << synth_fraction_bits);
    sample.loop_start = position(header.loop_start, bit_field(header.loop_fractions, 0, 4));
    sample.loop_end = position(header.loop_end, bit_field(header.loop_fractions, 4, 4));

    if (sample.modes & gf1_mode::reverse) {
        std::ranges::reverse(sample.data);
        // Mirrors the loop: in a length of 1000, 200 to 600 becomes 400 to 800. The exchange hands
        // back the old end while it stores the new one, worked out from a start that is not yet
        // overwritten.
        sample.loop_start = sample.length - std::exchange(sample.loop_end, sample.length - sample.loop_start);
        copy_bits(sample.modes, gf1_mode::reverse | gf1_mode::looping, gf1_mode::looping);
    }
    // An empty loop would make the voice take a remainder by zero.
    if (sample.loop_end <= sample.loop_start) set_bits(sample.modes, gf1_mode::looping, false);
}

// 0 for a sample that follows the key.
uint32_t fixed_frequency_of(const synth_sample& sample, const synth_cfg_entry& entry) {
    if (entry.note) return synth_note_frequency(*entry.note);
    return entry.is_drum ? sample.root_frequency : 0;
}

// A drum always sounds at one pitch, so it is brought to that once, and then only copied. One that would
// vanish, or grow beyond what a position can count, stays as it is and is pitched while it plays.
void gf1_resample_fixed(synth_sample& sample, uint32_t frequency, unsigned output_rate) {
    using converter_type = rate_converter<9>;
    constexpr float unity = converter_type::unity;
    // Output frames for each stored sample, times unity: a 22050 Hz sample at its root pitch gives
    // 2 * unity at 44100 Hz, and half that an octave higher.
    const float ratio = output_rate * unity / sample.sample_rate * sample.root_frequency / frequency;
    if (ratio < 1 || ratio / unity * (sample.data.size() + 1) >= longest_sample) return;

    // Set even when nothing is converted, since the data then already has the right rate and the
    // voice can copy it.
    sample.sample_rate = 0;
    if (static_cast<int32_t>(ratio) == converter_type::unity) return;

    converter_type converter(static_cast<int32_t>(ratio));
    std::vector<int16_t> converted;
    for (const int16_t value : sample.data) converter.feed(value, converted);
    converter.flush(converted);
    sample.data = std::move(converted);
    sample.loop_start = 0;
    // The end of the loop goes to the new length, so that stripping the tail cuts nothing off.
    sample.loop_end = sample.length = static_cast<int32_t>(sample.data.size() << synth_fraction_bits);
}

std::optional<synth_sample> load_sample(stream& file, const synth_cfg_entry& entry, unsigned output_rate) {
    gf1_sample_header header;
    if (!read_all(file, bytes_of(header)) || !is_playable(header)) return {};
    byte_vector bytes(header.length);
    if (!read_all(file, bytes)) return {};

    synth_sample sample{};
    sample.data = widen(bytes, header);
    sample.sample_rate = header.sample_rate;
    sample.low_frequency = header.low_frequency;
    sample.high_frequency = header.high_frequency;
    sample.root_frequency = header.root_frequency;
    sample.volume = choose_volume(sample.data, entry);
    sample.tremolo = convert_tremolo(header.tremolo, output_rate);
    sample.vibrato = convert_vibrato(header.vibrato, output_rate);
    sample.modes = choose_modes(header, entry);
    // The low four bits of the balance, 0 to 15, become 4 to 124; 7 gives 60.
    sample.pan = entry.pan.value_or(header.balance % 16 * 8 + 4);
    convert_envelope(sample, header, output_rate);
    place_loop(sample, header);

    const uint32_t frequency = fixed_frequency_of(sample, entry);
    // A looping sample keeps its own rate, as the conversion discards the loop points.
    if (frequency != 0 && !(sample.modes & gf1_mode::looping))
        gf1_resample_fixed(sample, frequency, output_rate);
    if (entry.strip_tail) sample.length = sample.loop_end;
    // Added last, because the lengths above are taken from the size of the data and must not count
    // it.
    sample.data.push_back(0);
    sample.data.shrink_to_fit();
    return sample;
}

}  // namespace

std::optional<synth_instrument> gf1_load_instrument(stream& file, const synth_cfg_entry& entry,
                                                    unsigned output_rate) {
    gf1_file_header header;
    if (!read_all(file, bytes_of(header)) || !is_patch(header)) return {};

    synth_instrument instrument{};
    while (instrument.samples.size() < header.samples) {
        std::optional<synth_sample> sample = load_sample(file, entry, output_rate);
        if (!sample) return {};
        instrument.samples.push_back(std::move(*sample));
    }
    instrument.fixed_frequency = fixed_frequency_of(instrument.samples.front(), entry);
    return instrument;
}
