// The operand that a ModRM byte names.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/ia32/memory/fetch.h"
#include "cpu/ia32/memory/segment.h"

namespace ia32_core {

// As `rm`, with 32-bit addresses.
inline constexpr unsigned sib_follows = 4;

[[gnu::always_inline]] inline modrm fetch_modrm() {
    return {code_fetch<uint8_t>()};
}

// By address size and ModRM byte: routines that fetch the rest of an address, give its offset and leave its
// segment in `prefix.seg_index`.
using address_routine = uint32_t (*)();
using address_row = std::array<address_routine, modrm::first_register_form>;
extern const std::array<address_row, 2> ia32_ea_tables;

[[gnu::always_inline]] inline uint32_t effective_address(modrm m) {
    return ia32_ea_tables[ia32.prefix.addr32][m.byte]();
}

// The segment of an operand that lies in `usual` unless a prefix says otherwise.
[[gnu::always_inline]] inline unsigned select_segment(segment_index usual) {
    if (!ia32.prefix.seg_override) ia32.prefix.seg_index = usual;
    return ia32.prefix.seg_index;
}

// A register or a place in memory.
struct rm_operand {
    modrm m;
    uint32_t offset;

    // The other operand: the register of the reg field.
    template <operand T>
    [[gnu::always_inline]] T& partner() const {
        return reg<T>(m.reg());
    }

    // `distance` reaches the later parts of a memory operand.
    template <operand T>
    [[gnu::always_inline]] T read(uint32_t distance = 0) const {
        return m.is_register() ? reg<T>(m.rm()) : vmem_read<T>(ia32.prefix.seg_index, offset + distance);
    }

    template <operand T>
    [[gnu::always_inline]] void write(std::type_identity_t<T> value, uint32_t distance = 0) const {
        if (m.is_register()) {
            reg<T>(m.rm()) = value;
        } else {
            vmem_write<T>(ia32.prefix.seg_index, offset + distance, value);
        }
    }

    // Memory is checked for writing before it is read, so `change` runs only when nothing can fault any more.
    template <operand T>
    [[gnu::always_inline]] void modify(auto change) const {
        const uint32_t linear =
            m.is_register() ? 0 : checked_address<T>(ia32.prefix.seg_index, offset, for_writing);
        const T changed = change(m.is_register() ? reg<T>(m.rm())
                                                 : linear_read<T>(linear, access_write | ia32.user_access));
        if (m.is_register()) {
            reg<T>(m.rm()) = changed;
        } else {
            linear_write<T>(linear, changed, ia32.user_access);
        }
    }

    // An offset of type T and the selector after it.
    template <operand T>
    far_pointer read_far_pointer() const {
        return {read<T>(), read<uint16_t>(sizeof(T))};
    }
};

// Charges first, so that an instruction which faults has paid.
[[gnu::always_inline]] inline rm_operand decode_rm(modrm m, rm_cost cost) {
    if (m.is_register()) {
        charge(cost.with_register);
        return {m, 0};
    }
    charge(cost.with_memory);
    return {m, effective_address(m)};
}

[[gnu::always_inline]] inline rm_operand fetch_rm(rm_cost cost) {
    return decode_rm(fetch_modrm(), cost);
}

// For instructions that have no register form.
[[gnu::always_inline]] inline rm_operand decode_memory(modrm m, int cost) {
    require(!m.is_register(), exc_undefined);
    return decode_rm(m, {0, cost});
}

// Calls `action` with a value of the type that offsets and counts have under the address size in force.
[[gnu::always_inline]] inline void with_address_type(auto action) {
    ia32.prefix.addr32 ? action(uint32_t{}) : action(uint16_t{});
}

}  // namespace ia32_core
