// The run loops, and the rules by which an instruction moves the end of its slice.
#include "cpu/i286/dispatch.h"
#include "machine/core/dmac.h"

namespace i286_core {
namespace {

// Far more than any real run of STI and SS loads, and a segment full of them still ends its slice.
constexpr unsigned max_renewals = 16;

unsigned renewals;  // of this slice's spent budget
bool stack_switch_begun;

void i286_dmac_transfer_step() {
    dmac_transfer_step();
}

// The V30 machines have no carry from the DMA address into its bank register.
void v30_dmac_transfer_step() {
    dmac_transfer_step(0xFFFF);
}

template <model Model>
[[gnu::always_inline]] inline void step() {
    const dispatch_table& table = Model == model::v30 ? v30_dispatch_table : i286_dispatch_table;
    table[fetch<uint8_t>()]();
}

// The IRET that leaves the trap's handler sets TF again, but is not itself a traced instruction.
template <model Model>
void traced_step() {
    const bool traced = i286.trap_pending;
    stack_switch_begun = false;
    step<Model>();
    if (traced && i286.trap_pending && !stack_switch_begun) i286_interrupt_request(vector_single_step);
}

template <auto... Steps>
void repeat_until_slice_ends() {
    do {
        (Steps(), ...);
    } while (cpu_clocks_left > 0);
}

// Whatever arms the trap or starts a DMA channel also ends the slice, so the loop is chosen only once.
template <model Model, auto DmaStep>
void run_slice() {
    renewals = 0;
    if (i286.trap_pending) {
        repeat_until_slice_ends<traced_step<Model>, DmaStep>();
    } else if (dmac.running) {
        repeat_until_slice_ends<step<Model>, DmaStep>();
    } else {
        repeat_until_slice_ends<step<Model>>();
    }
}

}  // namespace

void run_one_more_instruction_only() {
    cpu_slice_clocks += 1 - cpu_clocks_left;
    cpu_clocks_left = 1;
}

void run_one_more_instruction_at_least() {
    if (cpu_clocks_left < 1 && ++renewals <= max_renewals) run_one_more_instruction_only();
}

void guard_stack_switch() {
    stack_switch_begun = true;
    run_one_more_instruction_at_least();
}

}  // namespace i286_core

using namespace i286_core;

void i286_run_slice() {
    run_slice<model::i286, i286_dmac_transfer_step>();
}

void v30_run_slice() {
    run_slice<model::v30, v30_dmac_transfer_step>();
}
