// Instructions that read or write the flags as such.
#pragma once

#include "cpu/ia32/memory/stack.h"
#include "cpu/ia32/run.h"
#include "machine/core/event.h"

namespace ia32_core {

inline void LAHF() {
    charge(2);
    guest::ah = (flags_byte() & low_status_flags) | flag_always_set;
}

inline void SAHF() {
    charge(2);
    flags_byte() = (guest::ah & low_status_flags) | flag_always_set;
}

inline bool may_change_if() {
    // Lower numbers are more privileged: CPL 0 passes at any IOPL, CPL 3 only at IOPL 3.
    return cpl() <= iopl();
}

inline void CLI() {
    charge(2);
    require(may_change_if(), exc_protection);
    cpu_set_flags(flag_if, false);
}

// STI and POPF end the slice, so that a waiting interrupt is taken.
inline void STI() {
    charge(2);
    require(may_change_if(), exc_protection);
    cpu_set_flags(flag_if, true);
    // The instruction after STI still runs before an interrupt is taken, so a pair such as STI and
    // HLT is not split.
    run_next_in_same_step(afterwards::end_slice);
}

template <operand T>
void PUSHF() {
    // RF and VM are pushed as 0.
    constexpr uint32_t shown =
        unprivileged_flags | (privileged_flags & ~(flag_rf | flag_vm)) | flag_always_set;
    charge(3);
    require(!ia32.vm86 || may_change_if(), exc_protection);
    push<T>(eflags_image() & shown);
}

template <operand T>
void POPF() {
    charge(3);
    require(!ia32.vm86 || may_change_if(), exc_protection);
    // Without the privilege, POPF does not fault over IF or IOPL outside virtual-8086 mode; they
    // just keep their values.
    const uint32_t writable = bits_if(may_change_if(), flag_if) | bits_if(cpl() == 0, flag_iopl);
    const uint32_t cleared =
        bits_if(sizeof(T) == 4 && !ia32.vm86, flag_rf | bits_if(may_change_if(), flag_vif | flag_vip));
    // The `cleared` bits are removed from the value but stay in the mask, so they become 0
    // whatever was popped.
    ia32_set_eflags_masked(pop<T>() & ~cleared, writable | cleared);
    event_end_slice();
}

}  // namespace ia32_core
