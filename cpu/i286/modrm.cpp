/*
 * Builds two tables of address functions at compile time, indexed by the ModRM bytes that name
 * memory. Each function fetches its displacement, adds the registers and returns the offset, or in
 * the second table the linear address. The fetch moves IP, so an entry must be called just once
 * per instruction, right behind the ModRM byte.
 */
#include "cpu/i286/modrm.h"

#include <utility>

namespace i286_core {
namespace {

[[gnu::always_inline]] inline uint16_t register_sum(unsigned rm) {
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

template <modrm M, bool Linear>
uint32_t effective_address() {
    uint16_t offset = 0;
    if constexpr (M.mod() == 1) offset = fetch_extended<uint8_t>();
    if constexpr (M.mod() == 2 || M.is_direct()) offset = fetch<uint16_t>();
    if constexpr (!M.is_direct()) offset += register_sum(M.rm());
    // The sum has wrapped to 16 bits before the base is added.
    return Linear ? operand_base(M) + offset : offset;
}

template <bool Linear, uint32_t... Byte>
constexpr address_table make_table(std::integer_sequence<uint32_t, Byte...>) {
    constexpr uint32_t reg_field = 0x38;
    // Bytes that differ only in the reg field, such as 46h and 4Eh, share one function.
    return {effective_address<modrm{Byte & ~reg_field}, Linear>...};
}

constexpr auto memory_modrm_bytes = std::make_integer_sequence<uint32_t, memory_modrm_count>();

}  // namespace

constinit const address_table i286_ea_offset_table = make_table<false>(memory_modrm_bytes);
constinit const address_table i286_ea_linear_table = make_table<true>(memory_modrm_bytes);

}  // namespace i286_core
