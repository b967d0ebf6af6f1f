// The opcode maps behind the decoder.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "support/bytes.h"

struct x86_operand {
    enum class kind : uint8_t {
        none,
        literal,   // `text`
        rm,        // register or memory; `text` goes before memory
        sized_rm,  // likewise, with "byte ptr " and so on
        reg,       // the register of bits 3-5
        low_reg,   // of bits 0-2
        accumulator,
        segment_reg,  // of bits 3-5
        system_reg,   // `text` and the number in bits 3-5
        stack_reg,    // st(i), of bits 0-2
        immediate,
        signed_byte,
        number_base,  // of AAM and AAD; ten goes without saying
        direct_address,
        short_target,
        counter_target,  // a short one, of the jump whose name follows the address size
        near_target,
        far_target,
        implied_address,  // only a segment prefix shows
        string,           // the size goes into the mnemonic
    };

    kind is = kind::none;
    uint8_t bits = 0;  // 0: the instruction's operand size
    std::string_view text = {};
};

// An instruction with its prefixes taken off. Register fields are read from `last_byte`.
struct x86_form {
    std::string_view mnemonic;  // "cbw/cwde": the names at 16 and at 32 bits
    std::array<x86_operand, 3> operands;
    unsigned length;  // of the opcode and the ModRM byte
    uint8_t last_byte;
    bool on_bytes;
};

// Always finds one, which is longer than `code` when that is cut short.
x86_form x86_find_form(byte_view code);
