/*
 * Renders phase accumulators against 16-entry wave tables, four steps to a frame. Writes set a
 * channel's step, and the key bits decide whether it runs. Volume is built into the organ table
 * beforehand but multiplied into the melody while streaming. tonegen14_set_rate() has to come
 * before the notes, because tonegen14_write() stores steps already scaled.
 */
#include "audio/chips/tonegen14.h"

#include <array>

#include "support/bits.h"

namespace {

constexpr unsigned first_left_voice = 2;
constexpr unsigned first_right_voice = 5;

// Phase steps at 11025 Hz, four to a frame. Bit 16 of the phase is the wave.
constexpr uint16_t note_steps[4][16] = {
    {0, 1307, 1385, 1467, 1555, 1647, 1745, 1849, 1959, 2075, 2199, 2330, 2468},
    {0, 2615, 2771, 2935, 3110, 3295, 3491, 3698, 3918, 4151, 4398, 4660, 4937},
    {0, 5230, 5542, 5871, 6220, 6590, 6982, 7397, 7837, 8303, 8797, 9320, 9874},
    {0, 10461, 11084, 11743, 12441, 13181, 13965, 14795, 15675, 16607, 17594, 18641, 19749, 20923},
};

// A wave's value by bits 16-19 of its phase.
using waveform = std::array<int32_t, 16>;
constexpr waveform square_wave{-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1};

struct {
    // Shifts by 1 at 22050 Hz and by 2 at 44100 Hz, where 1307 becomes 326, so the pitch stays
    // nearly the same.
    unsigned step_shift;
    int32_t melody_left;
    int32_t melody_right;
    waveform organ;
} config;

struct oscillator {
    uint32_t step;
    uint32_t phase;
};

struct {
    std::array<oscillator, tonegen14_channel_count> channels;
    uint8_t keys;
} generator;

int32_t run_channels(unsigned first, unsigned end, const waveform& wave) {
    int32_t sum = 0;
    for (unsigned number = first; number < end; ++number) {
        oscillator& channel = generator.channels[number];
        // Notes missing from the table have a step of 0 and are silent. A released channel keeps
        // its phase.
        if (!bit_is_set(generator.keys, number) || channel.step == 0) continue;
        for (int quarter = 0; quarter < 4; ++quarter) {
            channel.phase += channel.step;
            sum += wave[bit_field(channel.phase, 16, 4)];
        }
    }
    return sum;
}

}  // namespace

void tonegen14_set_rate(unsigned rate) {
    config.step_shift = rate == 44100 ? 2 : rate == 22050 ? 1 : 0;
}

void tonegen14_set_volume(std::span<const uint8_t, 6> levels) {
    const auto amplitude = [&](size_t index) { return (levels[index] & 15) * 32; };
    config.melody_left = amplitude(0);
    config.melody_right = amplitude(1);
    for (unsigned phase = 0; phase < config.organ.size(); ++phase) {
        config.organ[phase] = 0;
        // Octave 0 follows bit 16 of the phase and octave 3 follows bit 19. At entry 6, or 0110b,
        // the first and last amplitudes are subtracted and the middle two added.
        for (unsigned octave = 0; octave < 4; ++octave)
            config.organ[phase] += amplitude(2 + octave) * square_wave[phase >> octave];
    }
}

void tonegen14_reset() {
    generator = {};
}

void tonegen14_write(unsigned channel, uint8_t note) {
    generator.channels[channel % tonegen14_channel_count].step =
        note_steps[bit_field(note, 4, 2)][bit_field(note, 0, 4)] >> config.step_shift;
}

void tonegen14_set_keys(uint8_t keys) {
    generator.keys = keys;
}

void tonegen14_stream(std::span<mix_frame> frames) {
    if (generator.keys == 0) return;
    for (mix_frame& frame : frames) {
        // Two voices of four steps each give -8 to 8, before the volume of either side.
        const int32_t melody = run_channels(0, first_left_voice, square_wave);
        frame.add(melody * config.melody_left, melody * config.melody_right);
        frame.add(run_channels(first_left_voice, first_right_voice, config.organ),
                  run_channels(first_right_voice, tonegen14_channel_count, config.organ));
    }
}
