// Entering a handler: through the vector table in real mode, through a gate of the IDT otherwise.
#pragma once

#include <cstdint>
#include <optional>

#include "cpu/ia32/control/exception.h"

namespace ia32_core {

enum class delivery {
    external,  // a device's interrupt, or a fault: ends a halt, and passes a gate of any privilege
    trap,      // the INT instructions and the single step
};

// A fault on the way leaves CS, SS, ESP and the flags as they were, unless a task switch has been made.
void interrupt_dispatch(uint8_t vector, delivery kind, std::optional<uint32_t> error_code = {});

// A halted processor stands on its HLT; this steps past it.
void wake_from_halt();

}  // namespace ia32_core
