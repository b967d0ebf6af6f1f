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

// The IRET that leaves the trap's handler sets TF again, but is not itself a traced instruction.
void traced_step(const dispatch_table& table) {
    const bool traced = i286.trap_pending;
    stack_switch_begun = false;
    dispatch(table, ip);
    if (traced && i286.trap_pending && !stack_switch_begun) i286_interrupt_request(exc_debug);
}

// Whatever arms the trap or starts a DMA channel also ends the slice, so the loop is chosen only once.
void run_slice(const dispatch_table& table, void dma_step()) {
    renewals = 0;
    if (i286.trap_pending) {
        do {
            traced_step(table);
            dma_step();
        } while (cpu_clocks_left > 0);
    } else if (dmac.running) {
        do {
            dispatch(table, ip);
            dma_step();
        } while (cpu_clocks_left > 0);
    } else {
        uint32_t next = ip;
        do {
            next = dispatch(table, next);
        } while (cpu_clocks_left > 0);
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
    run_slice(i286_dispatch_table, i286_dmac_transfer_step);
}

void v30_run_slice() {
    run_slice(v30_dispatch_table, v30_dmac_transfer_step);
}
