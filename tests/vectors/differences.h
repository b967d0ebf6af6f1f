// Where a core is known to differ from a real 80286. Each core lists its own in <core>_differences.cpp.
#pragma once

#include <span>

#include "tests/vectors/recording.h"

// What is not compared. A difference names as little as it can, so that the rest of the case still counts.
struct left_out {
    bool whole_case = false;
    uint16_t flags = 0;      // in the register, and in a word that an interrupt or PUSHF has pushed
    bool return_ip = false;  // the one that an interrupt has pushed
};

struct known_difference {
    const char* name;
    left_out what;
    bool (*applies)(const recorded_case& recorded);
};

// A whole case is counted under the first that applies.
std::span<const known_difference> known_differences();
