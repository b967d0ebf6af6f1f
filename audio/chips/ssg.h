// The PSG: three square waves, a noise source and an envelope. There is one in every OPN, and the AMD-98 has
// three of its own.
//
//   0-5    tone periods of channels A, B and C: 12 bits each, low byte first
//   6      noise period
//   7      mixer  --xxx---  noise off for C, B, A
//                 -----xxx  tone off
//   8-10   levels; bit 4 takes the envelope's instead
//   11-12  envelope period        13  envelope shape
//   14-15  input and output ports
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "audio/mixer.h"

namespace ssg_reg {
inline constexpr uint8_t tone_periods = 0;
inline constexpr uint8_t noise_period = 6;
inline constexpr uint8_t mixer = 7;
inline constexpr uint8_t levels = 8;
inline constexpr uint8_t envelope_period = 11;
inline constexpr uint8_t envelope_shape = 13;
inline constexpr uint8_t port_a = 14;
inline constexpr uint8_t port_b = 15;
inline constexpr uint8_t count = 16;
}  // namespace ssg_reg

enum class ssg_output : uint8_t { both, right_only, left_only };

struct ssg_oscillator {
    uint32_t step;  // eight to a frame
    uint32_t phase;
};

struct ssg_channel {
    ssg_oscillator tone;
    uint16_t click_frames;
    ssg_output output;
};

struct ssg_envelope {
    uint16_t frames_left;  // of this step; 0 once it holds
    uint16_t frames_per_step;
    uint8_t mode;
    uint8_t steps_left;
    uint8_t volume;
};

struct ssg_state {
    std::array<uint8_t, ssg_reg::count> registers;  // saved; all else follows from them
    std::array<ssg_channel, 3> channels;
    ssg_oscillator noise;
    bool noise_high;
    ssg_envelope envelope;
    uint32_t click_frames;
};
extern std::array<ssg_state, 3> ssg_chips;

void ssg_init(unsigned rate);
void ssg_set_volume(unsigned volume);

void ssg_reset(ssg_state& psg);
void ssg_restore(ssg_state& psg);  // acts on `registers` again
void ssg_write_reg(ssg_state& psg, uint8_t reg, uint8_t value);
uint8_t ssg_read_reg(const ssg_state& psg, uint8_t reg);
void ssg_set_channel_mask(ssg_state& psg, unsigned channel, ssg_output output);
void ssg_stream(ssg_state& psg, std::span<mix_frame> frames);
