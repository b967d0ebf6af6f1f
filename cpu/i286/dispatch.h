// The opcode maps of the two processors.
#pragma once

#include "cpu/i286/core.h"

namespace i286_core {

using dispatch_table = std::array<handler, 256>;

extern const dispatch_table i286_dispatch_table;
extern const dispatch_table v30_dispatch_table;

}  // namespace i286_core
