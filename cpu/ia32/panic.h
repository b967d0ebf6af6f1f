// What the core cannot emulate is shown to the user, with the registers.
#pragma once

#include <string>

namespace ia32_core {

// Ends the program.
[[noreturn, gnu::cold, gnu::format(printf, 1, 2)]] void ia32_panic(const char* format, ...);

// Goes on once the box is closed.
void ia32_warning(const std::string& message);

std::string ia32_reg_dump();

}  // namespace ia32_core
