// SCSI host adapter: a WD33C93's registers, a FIFO and two banks of ROM at D2000h.
//
//   CC0h  write  register index      read  auxiliary status, which the read clears
//   CC2h  the register; the controller's own, 00h-19h, step the index
//   CC6h  FIFO
//
//   03h-0Eh  command block      17h  status        30h  -----x--  interrupts on
//   0Fh      logical unit       18h  command            -x------  ROM bank
//   15h      target             31h  board ID      33h  --xxx---  interrupt line      3Fh  FIFO control
//
// It selects targets and answers TEST UNIT READY and INQUIRY. The disk BIOS moves data through the units.
#pragma once

#include <array>
#include <cstdint>

#include "support/bits.h"

using scsi_command_block = std::array<uint8_t, 12>;

struct scsi_state {
    uint32_t index;
    uint32_t bios_phase;
    std::array<uint8_t, 0x30> registers;
    uint8_t auxiliary_status;
    uint8_t command_status;
    uint8_t board_control;
    uint8_t board_id;
    uint8_t board_setting;
    uint8_t fifo_control;
    uint8_t reserved[6];
    uint32_t fifo_written;
    uint32_t fifo_read;
    scsi_command_block bios_command;
    std::array<uint8_t, 64 * kilobyte> data;
    std::array<uint8_t, 16 * kilobyte> rom;
};
static_assert(sizeof(scsi_state) == 82008);  // saved byte for byte
extern scsi_state scsi;

// The disk BIOS's service for SCSI devices: the function in AH, the target in AL, CX bytes at ES:BX and a
// parameter block at DS:DX. The result goes to AH. Takes the low byte of the caller's FLAGS and gives it back
// with CF and ZF as the result has them.
[[nodiscard]] uint8_t scsi_bios_command(uint8_t caller_flags);

void scsi_reset();
void scsi_bind();
void scsi_completion_event();
[[nodiscard]] bool scsi_state_is_valid();
