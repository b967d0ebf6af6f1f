// The CS4231 codec of the PC-9801-118, for playback only, and the ports that configure it.
//
//   F40h  --xxx---  interrupt: 1-4 for IRQ 3, 6, 10, 12      C24h  selects an address slot
//         -----xxx  DMA: 1-3 for channel 0, 1, 3             C2Bh  its low byte
//   F43h  read  the board's version                          C2Dh  its high byte
//   F44h  index            F45h  the indexed register
//   F46h  interrupt status; a write clears it                F4Ah  the extra index
//   F47h  write  data, in programmed I/O                     F4Bh  read  0 for extra index 1
//
//   register 8   xxx-----  format: 0 unsigned 8 bits, 6 big-endian 16 bits; all others are silent
//                ---x----  stereo
//                ----xxxx  divider and crystal
//   register 9   bit 0 play, bit 2 by DMA, bit 6 by programmed I/O
//   register 10  bit 1 interrupt at the end of the DMA count
//
// The guest can move F40h and F4Ah, so those ports are not attached: the bus asks here when no one else
// answers.
#pragma once

#include <array>
#include <cstdint>

#include "machine/core/dmac.h"

inline constexpr uint32_t codec_fifo_size = 512;

struct codec_state {
    uint32_t fifo_size;
    uint32_t fifo_bytes;
    uint32_t fifo_read;  // counts on, past the size of the ring
    uint32_t position;   // past the sample at `fifo_read`, in 4096ths
    uint32_t step;
    uint8_t enabled;
    uint8_t slot_select;
    uint8_t irq;          // FFh for none
    uint8_t dma_channel;  // likewise
    std::array<uint16_t, 8> slots;
    uint8_t configuration;
    uint8_t index;
    uint8_t interrupt_status;
    uint8_t reserved;
    uint8_t extension_port;  // A460h
    uint8_t extra_index;
    std::array<uint8_t, 32> registers;
    std::array<uint8_t, codec_fifo_size + 2> fifo;  // a word that starts at the ring's last byte ends in a 0
};
static_assert(sizeof(codec_state) == 592);  // saved byte for byte
extern codec_state codec;

void codec_set_rate(unsigned rate);
void codec_update();  // applies the rate

void codec_reset();
void codec118_reset();
void codec118_bind();
[[nodiscard]] bool codec_state_is_valid();

bool codecio_decodes(uint16_t port);
void codecio_out(uint16_t port, uint8_t value);
uint8_t codecio_in(uint16_t port);

bool codecio_decodes_ext(uint16_t port);
void codecio_out_ext(uint16_t port, uint8_t value);
uint8_t codecio_in_ext(uint16_t port);

extern const dma_procs codec_dma_procs;
void codec_dma_event();
