// Turns one x86 or x87 instruction into text, in Intel operand order and with bare lower-case hexadecimal
// numbers: "mov" "ax, es:[bp-02]".
#pragma once

#include <cstdint>
#include <string>

#include "support/bytes.h"

struct x86_instruction {
    std::string mnemonic;  // "unknown" for an undefined opcode
    std::string operands;
    unsigned length = 0;  // 0 when the bytes end before the instruction does

    bool operator==(const x86_instruction&) const = default;
};

// `address` is the offset of the first byte, from which jump targets are counted.
x86_instruction x86_decode(byte_view bytes, bool default_32, uint32_t address);

// A sign and `width` bits of magnitude: -128 at width 8 is "-80".
std::string x86_format_signed(int32_t value, unsigned width);
