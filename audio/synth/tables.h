// The synthesiser's curves.
#pragma once

#include <cstdint>

// In millihertz; note 69 is 440 Hz.
uint32_t synth_note_frequency(uint8_t note);

// The frequency factor of a bend counted in 8192ths of a semitone, from -24 semitones to just under 24.
float synth_bend_factor(int32_t bend);

// The gain in 256ths of one side, for a pan of 0 (far from that side) to 127.
int32_t synth_pan_gain(uint8_t pan);

// These three are in 4096ths.
int32_t synth_envelope_gain(unsigned level);  // level 0-127, spanning 24 dB
int32_t synth_vibrato_wave(uint32_t phase);   // a sine with a period of 64
int32_t synth_tremolo_wave(uint32_t phase);   // and one with a period of 512
