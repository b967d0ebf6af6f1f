// Far jumps, calls and returns, in every mode. All checks, pushes and pops come first and the registers
// change last, so that a fault leaves the instruction ready to be tried again.
#pragma once

#include <cstdint>

#include "cpu/ia32/memory/descriptor.h"

namespace ia32_core {

// The width of what is pushed and popped is the operand size in force, or that of a call gate.
void far_jump(far_pointer target);
void far_call(far_pointer target);
void far_return(uint16_t pop_bytes);
void interrupt_return();

// How each of them ends in real and virtual-8086 mode.
void jump_in_real_mode(far_pointer target);

}  // namespace ia32_core
