// Faults. Raising one delivers it and abandons the instruction, which starts again when the handler returns.
#pragma once

#include "cpu/ia32/registers.h"

namespace ia32_core {

inline constexpr unsigned exception_vector_count = 20;

[[noreturn]] void exception(exception_vector vector, uint32_t error_code = 0);

[[gnu::always_inline]] inline void require(bool condition, exception_vector vector, uint32_t error_code = 0) {
    if (!condition) [[unlikely]] {
        exception(vector, error_code);
    }
}

}  // namespace ia32_core
