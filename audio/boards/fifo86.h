// The PCM part of the PC-9801-86: a 32 KB FIFO that drains at one of eight rates, and interrupts on the
// board's line when it falls to a threshold.
//
//   A460h  bit 0 switches the OPNA's extension on; reads 4 in the high half
//   A466h  write  1010xxxx  attenuation      read  bit 7 full, bit 6 empty, bit 0 the sample clock
//   A468h  x-------  play                    A46Ah  -x------  8 bits, rather than 16 high byte first
//          --x-----  interrupt enable               --xx----  left, right; both for stereo
//          ---x----  interrupt flag                 or, while interrupts are enabled, the threshold
//          ----x---  empty the FIFO          A46Ch  write  data
//          -----xxx  rate
//
// The level that the guest sees drains with the processor's clock, while the mixer takes bytes at its own
// pace. After every mix the two are brought to within a margin of each other.
#pragma once

#include <array>
#include <cstdint>

struct fifo86_channel {
    int32_t current;
    int32_t previous;
};

struct fifo86_state {
    int32_t position;  // between two samples, or within a frame, in 1024ths
    uint32_t samples_per_frame;
    uint32_t frames_per_sample;
    fifo86_channel mono;
    fifo86_channel left;
    fifo86_channel right;
    uint32_t read_index;
    uint32_t write_index;
    int32_t held;   // bytes that the mixer has yet to take
    int32_t level;  // bytes that the guest takes to be there
    int32_t margin;
    int32_t threshold;
    int32_t gain;  // with the user's volume
    int32_t volume;
    uint32_t drained_at;  // these two in 64ths of a processor clock
    uint32_t sample_time;
    int32_t sample_mask;
    uint8_t control;
    uint8_t extension_port;
    uint8_t format;
    uint8_t reserved0;
    uint8_t sample_shift;  // a sample, of both channels in stereo, takes 1 << this bytes
    uint8_t armed;         // data has come since the last interrupt
    uint8_t pending;
    uint8_t reserved1;
    std::array<uint8_t, 0x10000> ring;
};
static_assert(sizeof(fifo86_state) == 65624);  // saved byte for byte
extern fifo86_state fifo86;

// What the guest has chosen to play.
struct fifo86_format {
    unsigned hz;
    unsigned bits;
    bool left;
    bool right;
};
fifo86_format fifo86_current_format();

void fifo86_set_rate(unsigned rate);
void fifo86_set_volume(unsigned volume);
void fifo86_update();  // applies the rate and the volume

void fifo86_reset();
void fifo86_bind();
bool fifo86_irq_check();  // whether an interrupt is pending, now that the level has been looked at
void fifo86_event();
[[nodiscard]] bool fifo86_state_is_valid();
