/*
 * Both functions bring a pitch into one reference octave by doubling or halving it, moving the
 * note by 12 each time, and then count the semitone boundaries it has passed. F-numbers rise with
 * the pitch and periods fall, so the two lists run in opposite directions. The result is clamped
 * to the 128 notes.
 */
#include "frontend/windows/logic/key_notes.h"

#include <algorithm>

#include "support/bits.h"

namespace {

// Where each semitone from C sharp to B begins, halfway from the one below.
constexpr unsigned fm_semitones[] = {635, 673, 713, 755, 800, 848, 898, 951, 1008, 1068, 1132};
constexpr unsigned psg_semitones[] = {464, 438, 413, 390, 368, 347, 328, 309, 292, 276, 260};

// The octave that each list divides.
constexpr unsigned fm_lowest = 599;
constexpr unsigned fm_highest = 1199;
constexpr int fm_block_0_note = 24;
constexpr unsigned psg_shortest = 245;
constexpr unsigned psg_longest = 491;
constexpr int psg_note = 60;

uint8_t on_keyboard(int note) {
    return std::clamp(note, 0, note_count - 1);
}

}  // namespace

uint8_t note_of_fm_pitch(uint16_t pitch) {
    unsigned f_number = bit_field(pitch, 0, 11);
    int note = fm_block_0_note + octave_notes * bit_field(pitch, 11, 3);
    // An F-number of 0 never reaches 599; the test of the note ends the loop.
    for (; f_number < fm_lowest && note >= 0; f_number *= 2) note -= octave_notes;
    for (; f_number > fm_highest; f_number /= 2) note += octave_notes;
    // Block 3 with F-number 1038 gives 24 + 36, and nine boundaries passed: 69.
    return on_keyboard(note + std::ranges::count_if(fm_semitones, [&](auto at) { return f_number >= at; }));
}

uint8_t note_of_psg_period(uint16_t period) {
    int note = psg_note;
    for (; period < psg_shortest && note < note_count; period *= 2) note += octave_notes;
    for (; period > psg_longest; period /= 2) note -= octave_notes;
    return on_keyboard(note + std::ranges::count_if(psg_semitones, [&](auto at) { return period < at; }));
}
