// The run loop, as instructions see it.
#pragma once

#include "cpu/ia32/registers.h"

namespace ia32_core {

// The one-byte opcodes, prefixes among them, for 16-bit and for 32-bit operands.
extern const std::array<opcode_row, 2> ia32_dispatch_table;

// For STI and loads of SS: the next instruction runs at once, with no interrupt, trap or DMA step before it.
enum class afterwards { go_on, end_slice };
void run_next_in_same_step(afterwards then);

// For whatever costs no clocks. Time would stand still in an endless run of such steps, so after some
// thousands in a row each takes one clock.
void charge_nothing();

// Leaves the running instruction or interrupt entry. No destructor runs on the way.
[[noreturn]] void abandon_instruction();

}  // namespace ia32_core
