// 8237 DMA controller, with the bank registers that extend its addresses.
//
//   01h 05h 09h 0Dh  address of channel 0-3, low byte then high
//   03h 07h 0Bh 0Fh  count; N moves N + 1 bytes
//   11h  read   status          19h  clear the byte flip-flop
//   13h  request                1Bh  master clear
//   15h  mask one channel       1Fh  mask all channels
//   17h  mode                   21h 23h 25h 27h  bank of channel 1, 2, 3, 0     29h  bank mode
//
// A channel starts when it is unmasked and its device is ready, and then moves a byte after every
// instruction.
#pragma once

#include <array>
#include <cstdint>

#include "support/bytes.h"

enum class dma_device : uint8_t { none = 0, floppy_1m = 1, floppy_640k = 2, sasi = 3, codec = 5 };

enum class dma_notice { start, terminal_count, stop };

struct dma_procs {
    void (*write)(uint8_t byte);        // a byte from memory
    uint8_t (*read)();                  // a byte for memory
    bool (*notify)(dma_notice notice);  // to a start, answers whether the channel may run
};
extern const dma_procs dma_no_device;

// Bits of a channel's mode.
inline constexpr uint8_t dma_mode_to_memory = 0x04;
inline constexpr uint8_t dma_mode_from_memory = 0x08;
inline constexpr uint8_t dma_mode_decrement = 0x20;

struct dmac_channel {
    uint32_t address;
    uint16_t count;
    uint16_t base_address;
    uint16_t base_count;
    uint8_t bank_mode;
    uint8_t reserved0[5];
    dma_procs procs;
    uint8_t mode;
    uint8_t request;
    uint8_t ready;  // kept by the device, which then calls dmac_service_channels
    uint8_t reserved1[5];
};

struct dmac_attachment {
    dma_device device;
    uint8_t channel;
};

struct dmac_block {
    std::array<dmac_channel, 4> channel;
    uint32_t high_byte_next;
    uint8_t working;  // a bit a channel: its device has been told to start
    uint8_t running;  // and agreed, and the count has not run out
    uint8_t mask;
    uint8_t status;  // terminal count reached
    uint32_t attachment_count;
    std::array<dmac_attachment, 8> attachments;
    uint32_t reserved;
};
static_assert(sizeof(dmac_block) == 224);  // saved with tags in place of the routines
extern dmac_block dmac;

void dmac_bind_device(dma_device device, unsigned channel);
void dmac_unbind_device(dma_device device);

// Starts and stops channels to suit their masks and ready bytes.
void dmac_service_channels();

// Moves one byte on every running channel. Only the `carry_mask` bits of an address count up or down.
void dmac_transfer_step(uint32_t carry_mask = 0xFFFFFFFF);

// For a device that fetches for itself. Gives the count copied.
size_t dmac_fetch_block(unsigned number, byte_span buffer);

void dmac_reset_state();
void dmac_bind();
[[nodiscard]] bool dmac_state_is_valid();
