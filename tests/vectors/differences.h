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

inline constexpr left_out whole_case{.whole_case = true};

// These hold for both cores.
inline constexpr known_difference no_prefetch_queue{
    "there is no prefetch queue", whole_case, [](const recorded_case& c) { return c.ran_stale_bytes(); }};
inline constexpr known_difference exact_division{
    "IDIV faults on every quotient that does not fit", whole_case,
    [](const recorded_case& c) { return c.missed_divide_overflow(); }};
inline constexpr known_difference aam_by_zero{
    "AAM 0 changes no flag", {.flags = flag_pf | flag_zf | flag_sf}, [](const recorded_case& c) {
        return c.opcode() == 0xD4 && c.faulted(0);
    }};

// A whole case is counted under the first that applies.
std::span<const known_difference> known_differences();
