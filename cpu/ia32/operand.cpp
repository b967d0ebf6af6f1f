/*
 * Turns the memory forms of a ModRM byte into offsets. The compiler generates a routine for each
 * byte and address size, with the mod and rm fields fixed as template arguments, and
 * effective_address calls the right one through ia32_ea_tables. Each routine consumes its SIB byte
 * and displacement from the code stream, so it must run exactly once per operand and before any
 * immediate is fetched.
 */
#include "cpu/ia32/operand.h"

#include <utility>

namespace ia32_core {
namespace {

template <operand T>
[[gnu::always_inline]] inline T fetch_displacement(unsigned mod) {
    return mod == 0 ? 0 : mod == 1 ? code_fetch_signed<T, uint8_t>() : code_fetch<T>();
}

template <unsigned Mod, unsigned Rm>
[[gnu::flatten]] uint32_t address16() {
    constexpr modrm m{Mod << 6 | Rm};
    select_segment(m.uses_bp() ? seg_ss : seg_ds);
    if (m.is_direct()) return code_fetch<uint16_t>();
    const uint16_t displacement = fetch_displacement<uint16_t>(Mod);
    // The sum wraps within 64 KB: FFFFh + 2 gives 0001h.
    return static_cast<uint16_t>(register_sum(Rm) + displacement);
}

// Without a displacement, what would be [EBP] is a bare offset.
[[gnu::always_inline]] inline uint32_t base_and_displacement(unsigned mod, unsigned base) {
    const bool bare = mod == 0 && base == reg_bp;
    select_segment(base == reg_sp || (base == reg_bp && !bare) ? seg_ss : seg_ds);
    if (bare) return code_fetch<uint32_t>();
    const uint32_t displacement = fetch_displacement<uint32_t>(mod);
    return reg<uint32_t>(base) + displacement;
}

template <unsigned Mod, unsigned Rm>
uint32_t address32() {
    if (Rm != sib_follows) return base_and_displacement(Mod, Rm);
    // The SIB byte precedes the displacement, so it has to be fetched before base_and_displacement
    // runs.
    const uint8_t sib = code_fetch<uint8_t>();
    const unsigned scale = bit_field(sib, 6, 2), index = bit_field(sib, 3, 3), base = bit_field(sib, 0, 3);
    const uint32_t offset = base_and_displacement(Mod, base);
    // ESP cannot be an index; its number means none. SIB 98h gives EAX + EBX * 4.
    return index == reg_sp ? offset : offset + (reg<uint32_t>(index) << scale);
}

template <unsigned... Byte>
constexpr std::array<address_row, 2> make_tables(std::integer_sequence<unsigned, Byte...>) {
    return {address_row{address16<modrm{Byte}.mod(), modrm{Byte}.rm()>...},
            address_row{address32<modrm{Byte}.mod(), modrm{Byte}.rm()>...}};
}

}  // namespace

constinit const std::array<address_row, 2> ia32_ea_tables =
    make_tables(std::make_integer_sequence<unsigned, modrm::first_register_form>());

}  // namespace ia32_core
