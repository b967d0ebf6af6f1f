// Faults. Raising one delivers it and abandons the instruction, which starts again when the handler returns.
#pragma once

#include <cstdint>

namespace ia32_core {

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
inline constexpr unsigned exception_vector_count = 20;

[[noreturn]] void exception(exception_vector vector, uint32_t error_code = 0);

[[gnu::always_inline]] inline void require(bool condition, exception_vector vector, uint32_t error_code = 0) {
    if (!condition) [[unlikely]] {
        exception(vector, error_code);
    }
}

}  // namespace ia32_core
