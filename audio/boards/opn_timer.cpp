/*
 * Runs the two timers as scheduled events and raises the board's interrupt when one runs out.
 * Writes to the timer registers only store a start value; the write to the control register clears
 * flags and starts or cancels the events. The callbacks set the status flags that the port code
 * reads, and do not schedule themselves again.
 */
#include "audio/boards/opn_timer.h"

#include "audio/boards/fifo86.h"
#include "audio/boards/opn_boards.h"
#include "audio/chips/opn_registers.h"
#include "machine/core/event.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"

opntimer_state opntimer;

namespace {

// A timer's bit in the status, and in each field of the control register.
constexpr uint8_t timer_a = 0x01;
constexpr uint8_t timer_b = 0x02;
constexpr uint8_t both_timers = timer_a | timer_b;
constexpr unsigned enable_shift = 2;
constexpr unsigned clear_shift = 4;

constexpr uint32_t a_high_bits = 0x3FC;
constexpr uint32_t a_low_bits = 0x003;
constexpr uint32_t a_overflow = 1024;
constexpr uint32_t b_overflow = 256;
constexpr uint32_t a_step_us = 18;
constexpr uint32_t b_step_us = 288;

void run_timer(bool run, uint32_t microseconds, event_id id, event_callback callback) {
    if (!run) return event_cancel(id);
    // A running timer keeps its deadline, so a write that clears the other timer's flag does not
    // stretch it, and a new start value waits for the next start.
    if (event_is_pending(id)) return;
    // The product needs 64 bits: 18432 microseconds times a clock of 2457600 Hz is already past
    // 32.
    const uint64_t base_clocks = uint64_t{microseconds} * pccore_config.base_clock_hz / 1000000;
    event_schedule(id, base_clocks * pccore_config.clock_multiple, callback, event_from::now);
}

void write_control(uint8_t value) {
    opntimer.control = value;
    // For 15h the shift leaves bit 0, so A's flag is cleared, while bits 2 and 0 of the value
    // enable and run A.
    opntimer.status &= ~(value >> clear_shift & both_timers);
    run_timer(value & timer_a, (a_overflow - opntimer.a) * a_step_us, event_id::fm_timer_a, opntimer_a_event);
    run_timer(value & timer_b, (b_overflow - opntimer.b) * b_step_us, event_id::fm_timer_b, opntimer_b_event);
    if (!(value & both_timers)) pic_clear_irq(opntimer.irq);
}

// The -86's PCM shares the line.
void run_out(uint8_t timer) {
    const bool pcm_interrupts = fifo86_irq_check();
    const uint8_t flag = opntimer.control >> enable_shift & timer;
    opntimer.status |= flag;
    if (flag || pcm_interrupts) pic_raise_irq(opntimer.irq);
}

}  // namespace

void opntimer_reset(uint8_t jumpers) {
    constexpr uint8_t irqs[4] = {3, 13, 10, 12};
    opntimer = {};
    opntimer.irq_jumpers = jumpers & jumpers_irq;
    opntimer.irq = irqs[jumpers >> 6];
    opntimer.options = jumpers & switch_interrupts;
}

void opntimer_write(uint8_t reg, uint8_t value) {
    switch (reg) {
    // With FAh in 24h and 0 in 25h, A starts from 1000 and runs for (1024 - 1000) * 18 = 432
    // microseconds.
    case opn_reg::timer_a_high: copy_bits(opntimer.a, a_high_bits, value << 2); break;
    case opn_reg::timer_a_low: copy_bits(opntimer.a, a_low_bits, value); break;
    case opn_reg::timer_b: opntimer.b = value; break;
    case opn_reg::timer_control: write_control(value); break;
    }
}

void opntimer_a_event() {
    run_out(timer_a);
}

void opntimer_b_event() {
    run_out(timer_b);
}

bool opntimer_state_is_valid() {
    return opntimer.a < a_overflow && opntimer.status <= both_timers && opntimer.irq < irq_count;
}
