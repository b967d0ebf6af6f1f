/*
 * Holds the curves for pitch, loudness, pan and modulation as tables, so that playing needs only
 * lookups. Except for the pan gains they are computed while static objects are initialised, so
 * another file's static initialiser must not rely on them. The two waves wrap their phase, but the
 * other lookups take the index as it comes, and callers have to keep it in range.
 */
#include "audio/synth/tables.h"

#include <array>
#include <cmath>
#include <numbers>

#include "support/bits.h"

namespace {

using std::numbers::pi;

template <typename T, size_t Size>
std::array<T, Size> tabulate(double (*function)(double)) {
    std::array<T, Size> table;
    // The conversion to an integer drops the fraction, so note 60 is 261625 millihertz.
    for (size_t i = 0; i < Size; ++i) table[i] = static_cast<T>(function(static_cast<double>(i)));
    return table;
}

constexpr int lowest_semitone = -24;

const auto frequencies = tabulate<uint32_t, 128>([](double n) { return 440000 * std::exp2((n - 69) / 12); });
const auto fine_bend = tabulate<float, 64>([](double i) { return std::exp2(i / 768); });
const auto coarse_bend = tabulate<float, 48>([](double i) { return std::exp2((i + lowest_semitone) / 12); });
// Level 0 gives 256 of 4096, which is quiet but not silent.
const auto envelope_curve = tabulate<int16_t, 128>([](double i) { return 256 * std::exp2(4 * i / 127); });
const auto whole_sine = tabulate<int16_t, 64>([](double i) { return 4096 * std::sin(2 * pi * i / 64); });
const auto quarter_sine = tabulate<int16_t, 128>([](double i) { return 4096 * std::sin(pi * i / 256); });

constexpr std::array<uint8_t, 128> pan_gains{
    0,   4,   10,  14,  16,  17,  18,  19,  21,  22,  23,  25,  27,  28,  30,  32,  35,  37,  39,
    42,  44,  47,  49,  51,  54,  56,  59,  61,  64,  66,  69,  71,  74,  76,  79,  81,  84,  86,
    89,  91,  94,  97,  99,  102, 104, 107, 109, 112, 115, 117, 120, 122, 125, 127, 130, 132, 135,
    137, 140, 142, 145, 147, 150, 152, 155, 157, 159, 162, 164, 166, 169, 171, 173, 176, 178, 180,
    182, 185, 186, 189, 191, 193, 195, 197, 199, 201, 203, 205, 207, 209, 211, 213, 214, 216, 218,
    220, 222, 224, 225, 226, 228, 229, 230, 232, 233, 235, 237, 238, 239, 241, 241, 243, 245, 246,
    246, 248, 249, 249, 250, 251, 252, 252, 252, 253, 254, 254, 255, 255};

}  // namespace

uint32_t synth_note_frequency(uint8_t note) {
    return frequencies[note];
}

float synth_bend_factor(int32_t bend) {
    // The shift rounds down, so the fraction always counts upwards: 12288 is semitone 1 and 32 of
    // 64 steps, and -4096 is semitone -1 and 32 steps. The lowest 7 bits are dropped.
    return fine_bend[bit_field(bend, 7, 6)] * coarse_bend[(bend >> 13) - lowest_semitone];
}

int32_t synth_pan_gain(uint8_t pan) {
    return pan_gains[pan];
}

int32_t synth_envelope_gain(unsigned level) {
    return envelope_curve[level];
}

int32_t synth_vibrato_wave(uint32_t phase) {
    return whole_sine[phase % whole_sine.size()];
}

int32_t synth_tremolo_wave(uint32_t phase) {
    // In the second and fourth quarters the inverted bits read the table backwards: 130 takes
    // entry 125.
    const uint32_t in_quarter = bit_is_set(phase, 7) ? ~phase : phase;
    const int32_t magnitude = quarter_sine[in_quarter % quarter_sine.size()];
    return bit_is_set(phase, 8) ? -magnitude : magnitude;
}
