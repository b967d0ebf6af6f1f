// Processor control: NOP and the BIOS trap, HLT, the opcodes that do nothing or are refused, and the two-byte
// opcodes of protected mode.
#pragma once

#include "cpu/i286/modrm.h"

namespace i286_core {

void i286_NOP();
void i286_HLT();
void i286_ESC();
void i286_ignored_opcode();
void i286_undefined_opcode();
void i286_ARPL();
void i286_escape_0f();

}  // namespace i286_core
