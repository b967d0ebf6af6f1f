// The common pseudo-random generator (linear congruential).
#pragma once

#include <cstdint>

inline uint32_t random_state = 0;

inline void random_seed(uint32_t seed) {
    random_state = seed;
}

inline int32_t random_next() {
    random_state = random_state * 214013 + 2531011;
    return static_cast<int32_t>(random_state) >> 16;
}
