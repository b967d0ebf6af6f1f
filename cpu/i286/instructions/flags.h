// Instructions that move or change the flags themselves.
#pragma once

#include "cpu/i286/core.h"
#include "machine/core/event.h"
#include "machine/core/pic.h"

namespace i286_core {

inline void i286_CLI() {
    charge(2);
    cpu_set_flags(flag_if, false);
}

inline bool interrupt_or_trap_is_due() {
    return i286.trap_pending || (cpu_interrupts_enabled() && pic_has_request());
}

// Interrupts come in only after the next instruction.
inline void i286_STI() {
    charge(2);
    if (!cpu_interrupts_enabled()) {
        cpu_set_flags(flag_if, true);
        if (interrupt_or_trap_is_due()) return run_one_more_instruction_only();
    }
    run_one_more_instruction_at_least();
}

inline void i286_SAHF() {
    charge(2);
    flags_byte() = ah;
}

inline void i286_LAHF() {
    charge(2);
    ah = flags_byte();
}

// Programs tell the two processors apart by bits 12-15.
template <model Model>
void i286_PUSHF() {
    constexpr uint16_t set_on_v30 = 0xF000;
    charge(3);
    push(cpu_flags() | bits_if(Model == model::v30, set_on_v30));
}

template <model Model>
void i286_POPF() {
    charge(5);
    load_flags(pop());
    if (Model == model::v30 || interrupt_or_trap_is_due()) event_end_slice();
}

}  // namespace i286_core
