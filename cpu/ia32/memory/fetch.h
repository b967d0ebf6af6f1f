// Reading the instruction stream.
//
// The code window is a run of CS offsets that are known to be within the limit, mapped, and in plain memory,
// so that a fetch inside it is one comparison and one load. It shows memory itself and not a copy.
#pragma once

#include <cstdint>

#include "cpu/ia32/memory/paging.h"
#include "cpu/ia32/run.h"

namespace ia32_core {

struct code_window_state {
    const uint8_t* bytes;
    uint32_t first;  // the offset of bytes[0]
    uint64_t size;
    page_mapping mapping;  // what it rests on, under paging
};
extern code_window_state code_window;

// For when CS or the privilege level has changed.
inline void close_code_window() {
    code_window.size = 0;
}

// For when CR0, CR3 or the physical memory map may have changed.
inline void forget_mappings() {
    close_code_window();
    forget_page_mappings();
}

// Before each instruction. None of them fetches after it has written, so once is enough.
[[gnu::always_inline]] inline void check_code_window() {
    if (ia32.pg && code_window.size && !code_window.mapping.is_current()) [[unlikely]] {
        close_code_window();
    }
}

// EIP wraps at 64 KB in a 16-bit code segment, whatever the operand size.
[[gnu::always_inline]] inline uint32_t eip_plus(uint32_t distance) {
    return (ia32.eip + distance) & offset_mask(ia32.prefix_default.op32);
}

// Reads at EIP with every check, steps over the value and moves the window there.
template <operand T>
T code_fetch_checked();

template <operand T>
[[gnu::always_inline]] inline T code_fetch() {
    const uint64_t index = ia32.eip - code_window.first;
    if (index + (sizeof(T) - 1) >= code_window.size) [[unlikely]] {
        return code_fetch_checked<T>();
    }
    ia32.eip += sizeof(T);
    return load_le<T>(code_window.bytes + index);
}

// An immediate or displacement of type `Narrow`, sign-extended.
template <operand T, operand Narrow>
[[gnu::always_inline]] inline T code_fetch_signed() {
    return as_signed(code_fetch<Narrow>());
}

// Fetches an opcode byte and runs its handler for the operand size in force.
[[gnu::always_inline]] inline void dispatch(const std::array<opcode_row, 2>& rows) {
    const uint8_t opcode = code_fetch<uint8_t>();
    rows[ia32.prefix.op32][opcode]();
}

}  // namespace ia32_core
