// The OPN's two timers, of which a board has one pair however many chips it carries, and its interrupt line.
//
//   24h 25h  timer A: 10 bits, counting up to 1024 in steps of 18 microseconds
//   26h      timer B: counting up to 256 in steps of 288 microseconds
//   27h      --xx----  clear the flag of B, A
//            ----xx--  let B, A set its flag and interrupt
//            ------xx  run B, A
//
// A timer that has run out waits for the next write to 27h, which every interrupt handler makes.
#pragma once

#include <cstdint>

struct opntimer_state {
    uint16_t a;
    uint8_t b;
    uint8_t status;  // bit 0: A has run out; bit 1: B
    uint8_t control;
    uint8_t irq_jumpers;  // in bits 6-7, as the PSG's port A shows them
    uint8_t irq;
    uint8_t options;
};
static_assert(sizeof(opntimer_state) == 8);  // saved byte for byte
extern opntimer_state opntimer;

// Bits 6-7 of `jumpers` select IRQ 3, 13, 10 or 12.
void opntimer_reset(uint8_t jumpers);
void opntimer_write(uint8_t reg, uint8_t value);
void opntimer_a_event();
void opntimer_b_event();
[[nodiscard]] bool opntimer_state_is_valid();
