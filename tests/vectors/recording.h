// Single instructions recorded on a real 80286 in real mode: one case a line of a gzipped text file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cpu/common.h"
#include "support/bytes.h"

struct recorded_state {
    std::array<uint16_t, 8> reg;   // by register_index
    std::array<uint16_t, 4> sreg;  // by segment_index
    uint16_t ip;
    uint16_t flags;
    std::map<uint32_t, uint8_t> memory;  // before: all that the case needs; after: what it wrote

    uint32_t stack_address(unsigned depth) const {
        return sreg[seg_ss] * 16 + static_cast<uint16_t>(reg[reg_sp] + depth);
    }
};

struct recorded_interrupt {
    uint8_t vector;
    uint32_t flags_address;  // where the flags were pushed
};

struct recorded_case {
    std::string form;   // the opcode, and for a group its reg field: "F7.6"
    std::string text;   // the disassembly
    byte_vector bytes;  // without the HLT that ends the case
    uint16_t flag_mask;
    std::optional<recorded_interrupt> interrupt;
    recorded_state before;
    recorded_state after;  // IP is one past that HLT

    // Segment, repeat and LOCK prefixes.
    byte_view prefixes() const;

    uint8_t opcode() const { return bytes[prefixes().size()]; }
    uint8_t byte_after_opcode(size_t index = 0) const { return bytes.at(prefixes().size() + 1 + index); }

    // For an instruction that has a ModRM byte.
    unsigned reg_field() const { return byte_after_opcode() >> 3 & 7; }
    bool has_register_operand() const { return byte_after_opcode() >= 0xC0; }
    uint16_t operand_offset() const;
    unsigned operand_segment() const;
    uint32_t operand_address() const;

    // The segment of the last segment prefix, or `usual` without one.
    unsigned segment_or(unsigned usual) const;

    bool is_opcode(std::initializer_list<uint8_t> opcodes) const;

    // Whether the processor raised this interrupt, and not because INT n asked for it.
    bool faulted(uint8_t vector) const;

    // What POPF, IRET or SAHF was given to load; 0 for any other instruction.
    uint16_t loaded_flags() const;

    // Whether the instruction wrote to any of `length` bytes.
    bool wrote(uint32_t address, uint32_t length) const;

    // Conditions that hold for any core without a prefetch queue, or whose division is exact.
    bool ran_stale_bytes() const;
    bool missed_divide_overflow() const;
};

// False when the file cannot be opened. Throws std::runtime_error for a damaged one.
[[nodiscard]] bool for_each_recorded_case(const std::string& path,
                                          const std::function<void(const recorded_case&)>& visit);
