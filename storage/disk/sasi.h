// SASI host adapter for units 0 and 1, on DMA channel 0 and IRQ 9, with its ROM at D0000h.
//
//   80h  data: 01h selects the controller; six command bytes, the transfer, a status and a message follow
//   82h  write  -------x  interrupts on      ----x---  reset, as it falls
//               ------x-  DMA on             -x------  reads give the bus, not the switches
//        read   the bus:       x-xxxx-x  REQ, BSY, MSG, C/D, I/O and the interrupt, which the read clears
//               the switches:  --xxxyyy  the drive types of units 0 and 1
//
// Blocks have 256 bytes. A command reaches its status phase 4,000 clocks after its last byte.
#pragma once

#include <array>
#include <cstdint>

#include "machine/core/dmac.h"

enum class sasi_phase : uint8_t { bus_free, command, parameters, sense, read, write, status, message };

struct sasi_state {
    sasi_phase phase;
    uint8_t control;
    uint8_t status;
    uint8_t error;
    uint8_t unit;
    uint8_t interrupt;
    std::array<uint8_t, 6> command;
    uint32_t command_index;
    std::array<uint8_t, 4> sense;
    uint32_t sense_index;
    uint32_t parameter_count;
    uint32_t sector;
    uint32_t blocks_left;
    uint32_t position;
    uint32_t length;  // of what is in the buffer, or may be put there
    std::array<uint8_t, 256> buffer;
};
static_assert(sizeof(sasi_state) == 300);  // saved byte for byte
extern sasi_state sasi;

extern const dma_procs sasi_dma_procs;

void sasi_reset();
void sasi_bind();
void sasi_completion_event();
[[nodiscard]] bool sasi_state_is_valid();
