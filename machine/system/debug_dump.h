// Register and memory dumps, written into the program's folder.
#pragma once

#include <cstdint>
#include <string>

// For instance "NV UP EI PL NZ NA PO NC".
std::string debug_flags_text(uint16_t flags);

// The 16-bit registers and the flags, on two lines.
std::string debug_register_line();

// "i286reg.000" and the four segments as "i286_cs.000" and so on; the number counts up.
void debug_dump_registers();

// "memory.bin": the first megabyte and the 64 KB behind it.
void debug_dump_memory();
