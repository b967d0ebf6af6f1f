// Linear addresses: the two-level page walk, and access through it.
//
// The emulated processor has no translation buffer: a changed entry counts from the next access on. The host
// does remember walks, but uses one only after comparing both of its entries with what memory holds now.
#pragma once

#include <cstdint>

#include "cpu/ia32/registers.h"
#include "machine/core/linear.h"
#include "machine/core/memory.h"

namespace ia32_core {

// An access code. With the R/W and U/S bits of the entries between them, these index the permission table.
inline constexpr uint8_t access_read = 0x00;
inline constexpr uint8_t access_write = 0x01;
inline constexpr uint8_t access_user = 0x08;
inline constexpr uint8_t access_write_protected = 0x10;  // CR0.WP

constexpr uint8_t user_access_at(unsigned level) {
    return bits_if(level == user_level, access_user);
}

// A walk that succeeded: the entries as it left them, and where they lie in the host's memory.
struct page_mapping {
    const uint8_t* directory_slot;
    const uint8_t* table_slot;
    uint32_t directory_entry;
    uint32_t table_entry;

    [[gnu::always_inline]] bool is_current() const {
        return load_le<uint32_t>(directory_slot) == directory_entry &&
               load_le<uint32_t>(table_slot) == table_entry;
    }

    uint32_t physical(uint32_t linear) const {
        return (table_entry & page_entry::frame) | linear % page_size;
    }
};

// Checks and marks the entries, or raises #PF.
const page_mapping& paging_translate(uint32_t linear, uint8_t access);

// For when CR0, CR3 or the physical memory map may have changed.
void forget_page_mappings();

// Both pages of a value that straddles two are translated before any of it moves.
template <operand T>
T paged_read(uint32_t linear, uint8_t access);
template <operand T>
void paged_write(uint32_t linear, T value, uint8_t access);

// Translates every page of a range without moving data.
void cpu_linear_memory_check(uint32_t linear, uint32_t length, uint8_t access);

// With or without paging. The processor's own tables are reached as the supervisor, which is the default.
template <operand T>
[[gnu::always_inline]] inline T linear_read(uint32_t linear, uint8_t access = access_read) {
    return ia32.pg ? paged_read<T>(linear, access) : phys_read<T>(linear);
}

template <operand T>
[[gnu::always_inline]] inline void linear_write(uint32_t linear, std::type_identity_t<T> value,
                                                uint8_t user = 0) {
    ia32.pg ? paged_write<T>(linear, value, access_write | user) : phys_write<T>(linear, value);
}

}  // namespace ia32_core
