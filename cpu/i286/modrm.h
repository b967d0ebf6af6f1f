// The ModRM byte: mod in bits 7-6, reg in bits 5-3, rm in bits 2-0. Mod 3 names a register, and the others
//
//   rm    0      1      2      3      4    5    6    7
//         BX+SI  BX+DI  BP+SI  BP+DI  SI   DI   BP   BX     plus a signed byte (mod 1) or a word (mod 2)
//
// except that mod 0 with rm 6 is a word alone. Forms with BP lie in the stack segment, the others in the data
// segment. Working an address out costs no clocks.
#pragma once

#include "cpu/i286/core.h"

namespace i286_core {

struct modrm {
    uint32_t byte;

    constexpr unsigned mod() const { return byte >> 6; }
    constexpr unsigned reg() const { return bit_field(byte, 3, 3); }
    constexpr unsigned rm() const { return bit_field(byte, 0, 3); }

    constexpr bool is_register() const { return byte >= 0xC0; }
    constexpr bool is_direct() const { return mod() == 0 && rm() == 6; }
    constexpr bool uses_bp() const { return rm() == 2 || rm() == 3 || (rm() == 6 && !is_direct()); }
    constexpr segment_index segment() const { return static_cast<segment_index>(reg() % 4); }
};

[[gnu::always_inline]] inline modrm fetch_modrm() {
    return {fetch<uint8_t>()};
}

// The register that the reg field names.
template <operand T>
[[gnu::always_inline]] inline T& reg(modrm m) {
    return reg<T>(m.reg());
}

// ---- Memory operands

inline uint16_t register_sum(unsigned rm) {
    switch (rm) {
    case 0: return bx + si;
    case 1: return bx + di;
    case 2: return bp + si;
    case 3: return bp + di;
    case 4: return si;
    case 5: return di;
    case 6: return bp;
    default: return bx;
    }
}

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

// What an instruction costs with either kind of operand.
struct cost {
    int with_register;
    int with_memory;
};

template <operand T>
class rm_operand {
public:
    [[gnu::always_inline]] rm_operand(modrm m, cost clocks) : m_(m) {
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

using group_member = void (*)(modrm m);

// Fewer than eight members repeat. They are called by name, not through a table, so that they can be inlined.
template <group_member... Members>
void group() {
    const modrm m = fetch_modrm();
    const unsigned chosen = m.reg() % sizeof...(Members);
    unsigned number = 0;
    (void)((number++ == chosen && (Members(m), true)) || ...);
}

}  // namespace i286_core
