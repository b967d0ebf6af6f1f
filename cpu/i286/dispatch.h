// The opcode maps of the two processors.
#pragma once

#include "cpu/i286/core.h"

namespace i286_core {

// A handler as the tables hold it: given the IP behind its opcode, it returns that of the next instruction.
// IP thus passes from one to the next in a host register, and no fetch waits for a store to the state record.
using table_entry = uint32_t (*)(uint32_t ip_behind_opcode);
using dispatch_table = std::array<table_entry, 256>;

// Runs the instruction at this IP.
[[gnu::always_inline]] inline uint32_t dispatch(const dispatch_table& table, uint32_t at) {
    return table[phys_read8(i286.seg_base[seg_cs] + at)](at + 1);
}

extern const dispatch_table i286_dispatch_table;
extern const dispatch_table v30_dispatch_table;

}  // namespace i286_core
