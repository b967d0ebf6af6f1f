// The OPNA's ADPCM channel and its 256 KB of sample memory. Its registers open the extended bank.
//
//   00h      control 1  x-------  start        01h      control 2  xx------  to the left, to the right
//                       -x------  record                           ------x-  memory is in bit planes
//                       --x-----  memory       02h-03h  start address, in units of 32
//                       ---x----  repeat       04h-05h  stop address, of the last unit
//                       -------x  reset        0Ch-0Dh  limit address, after which it wraps to 0
//   08h      data                              09h-0Ah  delta-N: the playing rate
//   0Bh      level                             10h      bit 7 clears the flags; else bits 0-4 mask them
//
// Addresses count the bits of one memory chip. A byte takes eight of them, unless the memory is arranged as
// eight planes of 32 KB, which each give one of its bits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "audio/mixer.h"
#include "support/bits.h"

namespace adpcm_reg {
inline constexpr uint8_t control1 = 0x00;
inline constexpr uint8_t control2 = 0x01;
inline constexpr uint8_t start = 0x02;
inline constexpr uint8_t stop = 0x04;
inline constexpr uint8_t data = 0x08;
inline constexpr uint8_t delta_n = 0x09;
inline constexpr uint8_t level = 0x0B;
inline constexpr uint8_t limit = 0x0C;
inline constexpr uint8_t pcm_data = 0x0F;
inline constexpr uint8_t flag_control = 0x10;
inline constexpr uint8_t count = 0x12;
}  // namespace adpcm_reg

// Bits of the status, and of the flag control register.
inline constexpr uint8_t adpcm_ended = 0x04;
inline constexpr uint8_t adpcm_buffer_ready = 0x08;
inline constexpr uint8_t adpcm_busy = 0x20;
inline constexpr uint8_t adpcm_clear_flags = 0x80;

struct opna_adpcm_state {
    std::array<uint8_t, adpcm_reg::count> registers;
    uint16_t reserved0;
    uint32_t address;  // bit 31 between the two nibbles of a byte
    uint32_t start;
    uint32_t stop;
    uint32_t limit;
    int32_t level;
    uint32_t rate_base;
    int32_t value;  // the decoder's
    int32_t step_size;
    int32_t position;  // between two samples, or within a frame, in 2048ths
    uint32_t samples_per_frame;
    int32_t previous;
    int32_t current;
    int32_t filter;
    uint32_t frames_per_sample;
    uint8_t flags;
    uint8_t busy;
    uint8_t status_mask;
    uint8_t read_index;
    std::array<uint8_t, 2> read_latch;
    uint16_t reserved1;
    std::array<uint8_t, 256 * kilobyte> memory;
};
static_assert(sizeof(opna_adpcm_state) == 262228);  // saved byte for byte
extern opna_adpcm_state adpcm;

void opna_adpcm_set_rate(unsigned rate);
void opna_adpcm_set_volume(unsigned volume);
void opna_adpcm_update();  // applies the rate and the volume

void opna_adpcm_reset();
void opna_adpcm_write_reg(uint8_t reg, uint8_t value);
uint8_t opna_adpcm_status();
uint8_t opna_adpcm_read_data();  // runs two bytes behind the address
void opna_adpcm_stream(std::span<mix_frame> frames);
[[nodiscard]] bool opna_adpcm_state_is_valid();
