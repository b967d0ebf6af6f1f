/*
 * Turns writes to the rhythm registers into starts, stops and volumes of six sample tracks, which
 * samples_mix plays. `config` holds what outlasts a reset: the mixing rate, the volume, the gains
 * and the loaded samples. `rhythm` holds the chip's state, and drums_reset clears it along with
 * the tracks' samples, so drums_bind has to follow to put them back. drums_init comes before both,
 * because samples are loaded for its rate.
 */
#include "audio/chips/drums.h"

#include <cmath>

#include "audio/chips/opn_registers.h"
#include "audio/samples.h"
#include "machine/core/settings.h"

namespace {

constexpr std::string_view file_names[drum_count] = {"2608_bd.wav", "2608_sd.wav",  "2608_top.wav",
                                                     "2608_hh.wav", "2608_tom.wav", "2608_rim.wav"};
constexpr uint8_t key_stops = 0x80;

struct {
    unsigned rate;
    unsigned volume;
    std::array<pcm_sample, drum_count> samples;
    // The largest sum of attenuations is 31 + 63 = 94, which stays inside the table.
    std::array<uint32_t, 96> gain;  // by attenuation
} config;

struct {
    sample_track_set tracks;
    uint8_t total_attenuation;
    std::array<uint8_t, drum_count> attenuation;
} rhythm;

void write_keys(uint8_t value) {
    mix_catch_up();
    for (unsigned drum = 0; drum < drum_count; ++drum) {
        sample_track& track = rhythm.tracks[drum];
        // Bit 7 decides for all the drums named in the low bits whether they stop or start. A drum
        // whose bit is clear is left alone.
        if (bit_is_set(value, drum)) (value & key_stops) ? track.stop() : track.start();
    }
}

void write_total_level(uint8_t value) {
    mix_catch_up();
    // The register holds a level, so its bits are inverted: 3Fh becomes attenuation 0, and 0
    // becomes 63.
    rhythm.total_attenuation = bit_field(~value, 0, 6);
    drums_update_levels();
}

void write_level(unsigned drum, uint8_t value) {
    mix_catch_up();
    rhythm.tracks[drum].left = value & opn_to_left;
    rhythm.tracks[drum].right = value & opn_to_right;
    rhythm.attenuation[drum] = bit_field(~value, 0, 5);
    drums_update_levels();
}

}  // namespace

void drums_init(unsigned rate) {
    drums_free_samples();
    config.rate = rate;
    // Forty steps make three halvings: entry 0 is 32768 and entry 40 is 4096.
    for (size_t i = 0; i < config.gain.size(); ++i) config.gain[i] = std::exp2(-3.0 * i / 40) * 32768;
}

void drums_free_samples() {
    drums_reset();
    config.samples = {};
}

unsigned drums_loaded_mask() {
    unsigned mask = 0;
    for (unsigned drum = 0; drum < drum_count; ++drum)
        mask |= bits_if(!config.samples[drum].empty(), bit(drum));
    return mask;
}

void drums_set_volume(unsigned volume) {
    config.volume = volume;
}

void drums_update_levels() {
    for (unsigned drum = 0; drum < drum_count; ++drum) {
        const uint32_t gain = config.gain[rhythm.attenuation[drum] + rhythm.total_attenuation];
        rhythm.tracks[drum].volume = gain * config.volume >> 10;
    }
}

void drums_reset() {
    rhythm = {};
}

void drums_bind() {
    for (unsigned drum = 0; drum < drum_count; ++drum) {
        pcm_sample& sample = config.samples[drum];
        if (sample.empty()) sample = sample_load_file(pccore_data_file_path(file_names[drum]), config.rate);
        rhythm.tracks[drum].sample = sample;
    }
    drums_update_levels();
    mix_add_stream<samples_mix>(rhythm.tracks);
}

void drums_write_reg(uint8_t reg, uint8_t value) {
    // A register below the levels wraps to a huge number, so the one test against `drum_count`
    // rejects it too.
    const unsigned drum = reg - opn_reg::rhythm_levels;
    if (reg == opn_reg::rhythm_key) write_keys(value);
    if (reg == opn_reg::rhythm_total_level) write_total_level(value);
    if (drum < drum_count) write_level(drum, value);
}

void drums_stop_all() {
    write_keys(0xFF);
}
