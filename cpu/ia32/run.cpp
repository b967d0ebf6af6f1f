#include "cpu/ia32/run.h"

#include <utility>

#include "cpu/ia32/control/interrupt.h"
#include "cpu/ia32/memory/fetch.h"
#include "machine/core/dmac.h"
#include "machine/core/event.h"

namespace ia32_core {
namespace {

// The compiler's own non-local jump: the library's, like a throw, unwinds frame by frame on Windows, and a
// virtual-8086 monitor lives on faults.
std::array<void*, 5> resume_point;

// False when an exception ended the work.
[[gnu::noinline]] bool completes(void (*work)(uint8_t), uint8_t argument) {
    if (__builtin_setjmp(resume_point.data())) return false;
    work(argument);
    return true;
}

// Instructions that each take the next one into their step.
struct {
    bool running;
    bool wants_next;
    bool ends_slice;
} chain;

// Steps since the clock last moved.
struct {
    uint32_t time;
    uint32_t steps;
} standstill;

[[gnu::always_inline]] inline void ia32_run_instruction() {
    ia32.prev_eip = ia32.eip;
    ia32.prefix = ia32.prefix_default;
    check_code_window();
    dispatch(ia32_dispatch_table);
}

// An instruction that sets TF is not itself traced.
void run_traced_instruction() {
    const bool traced = ia32.trap_pending;
    ia32_run_instruction();
    if (!traced || !ia32.trap_pending) return;
    ia32.prev_eip = ia32.eip;
    ia32.dr[6] |= dr6_single_step;
    wake_from_halt();
    interrupt_dispatch(exc_debug, delivery::trap);
}

void run_until_slice_ends(uint8_t) {
    chain = {};
    if (ia32.trap_pending) {
        do {
            run_traced_instruction();
            dmac_transfer_step();
        } while (cpu_clocks_left > 0);
    } else if (dmac.running) {
        do {
            ia32_run_instruction();
            dmac_transfer_step();
        } while (cpu_clocks_left > 0);
    } else {
        do ia32_run_instruction();
        while (cpu_clocks_left > 0);
    }
}

void enter_interrupt(uint8_t vector) {
    ia32.prev_eip = ia32.eip;
    interrupt_dispatch(vector, delivery::external);
}

}  // namespace

void run_next_in_same_step(afterwards then) {
    constexpr unsigned never_parted = 16;  // a longer chain is cut where the slice ends
    chain.wants_next = true;
    chain.ends_slice |= then == afterwards::end_slice;
    if (std::exchange(chain.running, true)) return;

    for (unsigned length = 0; std::exchange(chain.wants_next, false); ++length) {
        if (length < never_parted || cpu_clocks_left > 0) ia32_run_instruction();
    }
    if (chain.ends_slice) event_end_slice();
    chain = {};
}

void charge_nothing() {
    constexpr uint32_t free_steps = 4096;
    if (standstill.time != cpu_clock_now()) standstill.steps = 0;
    if (standstill.steps < free_steps) {
        ++standstill.steps;
    } else {
        charge(1);
    }
    standstill.time = cpu_clock_now();
}

void abandon_instruction() {
    __builtin_longjmp(resume_point.data(), 1);
}

}  // namespace ia32_core

using namespace ia32_core;

void ia32_run_slice() {
    forget_mappings();
    ia32.halted = 0;  // a halted processor executes its HLT again

    // A handler's first instruction runs even when the fault used up the slice, but if that faults too the
    // slice is over.
    bool overdue = false;
    while (!completes(run_until_slice_ends, 0) && !overdue) overdue = cpu_clocks_left <= 0;
}

void ia32_interrupt_request(uint8_t vector) {
    forget_mappings();
    const auto outer = resume_point;
    completes(enter_interrupt, vector);
    resume_point = outer;
}
