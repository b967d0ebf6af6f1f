// The instruction set as both cores see it: registers by number, the ModRM byte, exceptions and opcode maps.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>

#include "cpu/alu.h"

namespace x86 {

// ---- Registers

// Bytes are numbered AL CL DL BL AH CH DH BH.
template <operand T>
[[gnu::always_inline]] inline T& reg(unsigned number) {
    static_assert(sizeof(T) <= sizeof(cpu_state.reg[0]));
    if constexpr (sizeof(T) == 1) return cpu_state.reg[number % 4].byte[number / 4];
    return reinterpret_cast<T&>(cpu_state.reg[number]);  // the member of that width
}

template <operand T>
[[gnu::always_inline]] inline T& accumulator() {
    return reg<T>(reg_ax);
}

// AH, DX or EDX: what extends the accumulator to twice its width.
template <operand T>
[[gnu::always_inline]] inline T& accumulator_high() {
    constexpr unsigned reg_ah = 4;
    return reg<T>(sizeof(T) == 1 ? reg_ah : unsigned{reg_dx});
}

// Below the index of a selector: the requested privilege level, and whether the descriptor is in the LDT.
inline constexpr uint16_t selector_rpl = 0x3;
inline constexpr uint16_t selector_ti = 0x4;

// Where the descriptor lies in its table.
constexpr uint16_t descriptor_offset(uint16_t selector) {
    return selector & ~(selector_ti | selector_rpl);
}

// ---- The ModRM byte
//
//   7-6  mod   3: `rm` is a register; else memory, with no, an 8-bit or a full displacement
//   5-3  reg   a register, or the member of a group
//   2-0  rm    with 16-bit addresses:  BX+SI  BX+DI  BP+SI  BP+DI  SI  DI  BP  BX
//
// Without a displacement, what would be [BP] is a bare offset. Forms with BP lie in the stack segment.

struct modrm {
    static constexpr unsigned first_register_form = 0xC0;

    unsigned byte;

    constexpr unsigned mod() const { return byte >> 6; }
    constexpr unsigned reg() const { return bit_field(byte, 3, 3); }
    constexpr unsigned rm() const { return bit_field(byte, 0, 3); }
    constexpr bool is_register() const { return byte >= first_register_form; }

    // With 16-bit addresses.
    constexpr bool is_direct() const { return mod() == 0 && rm() == 6; }
    constexpr bool uses_bp() const { return rm() == 2 || rm() == 3 || (rm() == 6 && !is_direct()); }
};

inline uint16_t register_sum(unsigned rm) {
    using namespace guest;
    switch (rm) {
    case 0: return bx + si;
    case 1: return bx + di;
    case 2: return bp + si;
    case 3: return bp + di;
    case 4: return si;
    case 5: return di;
    case 6: return bp;
    default: return bx;
    }
}

// ---- Time

[[gnu::always_inline]] inline void charge(int clocks) {
    cpu_clocks_left -= clocks;
}

// What an instruction costs with a register and with a memory operand.
struct rm_cost {
    int with_register;
    int with_memory;
};

// ---- Exceptions. The 80286 core raises only those below 8.

enum exception_vector : uint8_t {
    exc_divide = 0,        // #DE
    exc_debug = 1,         // #DB
    exc_breakpoint = 3,    // #BP
    exc_overflow = 4,      // #OF
    exc_bound = 5,         // #BR
    exc_undefined = 6,     // #UD
    exc_double_fault = 8,  // #DF; this and the higher ones push an error code
    exc_invalid_tss = 10,  // #TS
    exc_not_present = 11,  // #NP
    exc_stack = 12,        // #SS
    exc_protection = 13,   // #GP
    exc_page_fault = 14,   // #PF
};

// ---- Opcode maps

using handler = void (*)();
using opcode_row = std::array<handler, 256>;

// The handler of one value of the reg field.
using member_handler = void (*)(modrm);

struct opcode_map {
    opcode_row handlers{};

    // The handlers of consecutive opcodes.
    constexpr void set(uint8_t first, std::initializer_list<handler> row) {
        std::ranges::copy(row, handlers.begin() + first);
    }
};

// Calls `action` with each number below Count as its template argument.
template <unsigned Count>
constexpr void for_each_number(auto action) {
    [&]<unsigned... Number>(std::integer_sequence<unsigned, Number...>) {
        (action.template operator()<Number>(), ...);
    }
    (std::make_integer_sequence<unsigned, Count>());
}

}  // namespace x86
