// The operands that a ModRM byte names. Working an address out costs no clocks.
#pragma once

#include "cpu/i286/core.h"

namespace i286_core {

[[gnu::always_inline]] inline modrm fetch_modrm() {
    return {fetch<uint8_t>()};
}

using x86::reg;

// The register that the reg field names.
template <operand T>
[[gnu::always_inline]] inline T& reg(modrm m) {
    return reg<T>(m.reg());
}

// Values 4-7 name the same four as 0-3.
constexpr segment_index segment_of(modrm m) {
    return static_cast<segment_index>(m.reg() % 4);
}

// ---- Memory operands

// Consumes the displacement.
inline uint16_t fetch_offset(modrm m) {
    if (m.is_direct()) return fetch<uint16_t>();
    uint16_t displacement = 0;
    if (m.mod() == 1) displacement = fetch_extended<uint8_t>();
    if (m.mod() == 2) displacement = fetch<uint16_t>();
    return register_sum(m.rm()) + displacement;
}

inline uint32_t operand_base(modrm m) {
    return m.uses_bp() ? i286.stack_base : i286.data_base;
}

inline uint32_t fetch_address(modrm m) {
    const uint16_t offset = fetch_offset(m);
    return operand_base(m) + offset;
}

// An offset and a selector in memory. The second word's place does wrap inside the segment.
class far_pointer {
public:
    explicit far_pointer(modrm m) : base_(operand_base(m)), place_(fetch_offset(m)) {}

    uint16_t read_offset() const { return phys_read16(base_ + place_); }
    uint16_t read_selector() const { return phys_read16(base_ + static_cast<uint16_t>(place_ + 2)); }

private:
    uint32_t base_;
    uint16_t place_;
};

// ---- The operand of the mod and rm fields

template <operand T>
class rm_operand {
public:
    [[gnu::always_inline]] rm_operand(modrm m, rm_cost clocks) : m_(m) {
        if (m.is_register()) {
            charge(clocks.with_register);
        } else {
            charge(clocks.with_memory);
            address_ = fetch_address(m);
        }
    }

    [[gnu::always_inline]] T read() const {
        return m_.is_register() ? reg<T>(m_.rm()) : phys_read<T>(address_);
    }

    [[gnu::always_inline]] void write(T value) const {
        if (m_.is_register()) {
            reg<T>(m_.rm()) = value;
        } else {
            phys_write<T>(address_, value);
        }
    }

private:
    modrm m_;
    uint32_t address_ = 0;
};

// ---- Groups: opcodes whose reg field chooses the instruction

// Fewer than eight members repeat. They are called by name, not through a table, so that they can be inlined.
template <member_handler... Members>
void group() {
    const modrm m = fetch_modrm();
    const unsigned chosen = m.reg() % sizeof...(Members);
    unsigned number = 0;
    (void)((number++ == chosen && (Members(m), true)) || ...);
}

}  // namespace i286_core
