/*
 * Delivers a fault raised in the middle of an instruction, then abandons that instruction.
 * Delivery goes through interrupt_dispatch, which can itself fault and so enter exception again;
 * exc_nesting and exc_last_vector tell that inner call whether to deliver its own vector, turn it
 * into a double fault or panic. The count goes back to zero once a delivery gets through.
 */
#include "cpu/ia32/control/exception.h"

#include "cpu/ia32/control/interrupt.h"
#include "cpu/ia32/panic.h"
#include "cpu/ia32/registers.h"
#include "cpu/ia32/run.h"

namespace ia32_core {
namespace {

bool is_contributory(uint8_t vector) {
    return vector == exc_divide || (vector >= exc_invalid_tss && vector <= exc_protection);
}

// Whether a fault raised while another is delivered is too much to be handled after it.
bool makes_double_fault(uint8_t first, uint8_t second) {
    // The order matters: a protection fault during delivery of a page fault makes a double fault,
    // but a page fault during delivery of a protection fault is delivered as itself.
    if (first == exc_page_fault) return second == exc_page_fault || is_contributory(second);
    return is_contributory(first) && is_contributory(second);
}

}  // namespace

void exception(exception_vector vector, uint32_t error_code) {
    const unsigned nesting = ++ia32.exc_nesting;
    if (nesting > 2 || (nesting == 2 && ia32.exc_last_vector == exc_double_fault))
        ia32_panic("exception: catch triple fault!");

    // The saved return address must be the start of the faulting instruction, so that it can be
    // run again.
    ia32.eip = ia32.prev_eip;
    if (nesting == 2 && makes_double_fault(ia32.exc_last_vector, vector)) {
        vector = exc_double_fault;
        error_code = 0;
    }
    ia32.exc_last_vector = vector;
    charge_nothing();
    interrupt_dispatch(vector, delivery::external,
                       vector >= exc_double_fault ? std::optional(error_code) : std::nullopt);
    ia32.exc_nesting = 0;
    abandon_instruction();
}

}  // namespace ia32_core
