// 8253 interval timer, clocked by the base clock.
//
//   71h  3FD9h  counter 0: system timer, IRQ 0
//   73h  3FDBh  counter 1: the beep's pitch
//   75h  3FDDh  counter 2: RS-232C bit clock
//   77h  3FDFh  write  xx------  counter, or 3 for read-back (PC-9821)
//                      --xx----  0 latch, 1 low byte, 2 high byte, 3 low then high
//                      ----xxx-  mode
//
// Counters are not stepped: each is an event that falls due when it would reach zero.
#pragma once

#include <array>
#include <cstdint>

struct pit_counter {
    uint8_t control;  // bits 0-5 of the control word; bit 6 while a count is awaited
    uint8_t index;    // which counter this is
    uint8_t flags;
    uint8_t latched_status;
    uint16_t count;  // as loaded
    uint16_t latched_count;

    bool is_periodic() const { return control & 0x04; }            // modes 2 and 3, also written as 6 and 7
    bool is_one_shot() const { return (control & 0x0C) == 0x00; }  // modes 0 and 1
    bool is_gate_triggered() const { return (control & 0x06) == 0x02; }  // modes 1 and 5
};

// The last two are on sound boards.
enum pit_index : uint8_t { pit_system, pit_beep, pit_rs232c, pit_musicgen, pit_amd98 };

using pit_state = std::array<pit_counter, 5>;
static_assert(sizeof(pit_state) == 40);  // saved byte for byte
extern pit_state pit;

void pit_counter_control(pit_counter& counter, uint8_t value);
uint8_t pit_counter_read(pit_counter& counter);

// Takes a byte of the count. True when the counter is now to be restarted.
[[nodiscard]] bool pit_counter_write(pit_counter& counter, uint8_t value);

void pit_reset();
void pit_bind();
void pit_system_event();
void pit_beep_event();
void pit_rs232c_event();
[[nodiscard]] bool pit_state_is_valid();
