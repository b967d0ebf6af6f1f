// Segment registers: loading them, and reaching memory through them.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/ia32/memory/descriptor.h"
#include "cpu/ia32/memory/paging.h"

namespace ia32_core {

inline constexpr uint32_t real_mode_limit = 0xFFFF;
inline constexpr std::array all_segments{seg_es, seg_cs, seg_ss, seg_ds, seg_fs, seg_gs};
inline constexpr std::array data_segments{seg_es, seg_ds, seg_fs, seg_gs};

// ---- Loading

// Any segment but CS, in any mode. A bad selector raises `fault`.
void load_segreg(segment_index segment, uint16_t selector, exception_vector fault = exc_protection);

// A descriptor that may serve as the stack of privilege level `level`, marked as accessed.
selector_record fetch_stack_segment(uint16_t selector, unsigned level, exception_vector fault,
                                    uint16_t error_bits = 0);

// These take descriptors that have been checked.
void load_cs_cache(const selector_record& code, unsigned level);
void load_ss_cache(const selector_record& stack);

// Leaves the hidden part as it is, but unusable.
void invalidate_segment(segment_index segment);

// Stores the selectors and gives every segment the hidden part that it has after a reset.
void reset_segments(std::array<uint16_t, 6> selectors);

void load_ldtr(uint16_t selector, exception_vector fault);

// ---- Access

// Bits of `access_ok`. Once a segment's type has been found to allow one, only the limit is left to check.
enum segment_use : uint8_t { for_reading = 1, for_writing = 2 };

// All the checks, which raise #SS(0) for the stack and #GP(0) otherwise.
void segcache_check(descriptor_cache& cache, bool is_stack, uint32_t offset, unsigned length,
                    segment_use use);

// The linear address of an operand that may be used so.
template <operand T>
[[gnu::always_inline]] inline uint32_t checked_address(descriptor_cache& cache, bool is_stack,
                                                       uint32_t offset, segment_use use) {
    const bool plainly_allowed =
        (cache.access_ok & use) && !cache.conf_expdown && uint64_t{offset} + (sizeof(T) - 1) <= cache.limit;
    if (!plainly_allowed) [[unlikely]] {
        segcache_check(cache, is_stack, offset, sizeof(T), use);
    }
    return cache.base + offset;
}

template <operand T>
[[gnu::always_inline]] inline uint32_t checked_address(unsigned segment, uint32_t offset, segment_use use) {
    return checked_address<T>(ia32.seg_cache[segment], segment == seg_ss, offset, use);
}

template <operand T>
[[gnu::always_inline]] inline T vmem_read(unsigned segment, uint32_t offset) {
    const uint32_t linear = checked_address<T>(segment, offset, for_reading);
    return linear_read<T>(linear, ia32.user_access);
}

template <operand T>
[[gnu::always_inline]] inline void vmem_write(unsigned segment, uint32_t offset,
                                              std::type_identity_t<T> value) {
    const uint32_t linear = checked_address<T>(segment, offset, for_writing);
    linear_write<T>(linear, value, ia32.user_access);
}

}  // namespace ia32_core
