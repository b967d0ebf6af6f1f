/*
 * Turns linear addresses into physical ones through the guest's two-level tables, and moves values
 * through the result. Accesses go through translate, which reuses a remembered walk if its key
 * matches and its entries are still in memory unchanged, and otherwise walks again. A walk either
 * raises a page fault or leaves the accessed and dirty bits set, so reusing it needs no further
 * marking. The key holds neither the directory's base nor CR0.WP, so a change to those must be
 * followed by forget_page_mappings.
 */
#include "cpu/ia32/memory/paging.h"

#include <array>

#include "cpu/ia32/control/exception.h"

namespace ia32_core {
namespace {

// A bit for each combination of access code and entry bits. The user needs U/S, and R/W to write; the
// supervisor needs R/W to write only under CR0.WP.
constexpr uint32_t page_permissions = 0xD0DDD0FF;

struct remembered_walk {
    // Access code in bits 0-3, page number in bits 4-23, era from bit 24 up; the parts cannot
    // overlap.
    uint64_t key;  // era, page number and access code
    page_mapping mapping;
};
std::array<remembered_walk, 256> walks;

// Beginning a new era forgets all walks at once.
constexpr uint64_t one_era = bit(24);
// Starting above zero keeps the zeroed entries of `walks` from matching a key, so their null slots
// are never read.
uint64_t era = one_era;

[[noreturn]] void page_fault(uint32_t linear, uint8_t access, bool present) {
    // CR2 must hold the address before the exception is raised. A user write to a present
    // read-only page gives error code 7.
    ia32.cr[2] = linear;
    exception(exc_page_fault, bits_if(present, page_entry::present) |
                                  bits_if(access & access_write, page_entry::writable) |
                                  bits_if(access & access_user, page_entry::user));
}

void mark_entry(uint32_t address, uint32_t& entry, uint32_t mark) {
    // The caller's copy is updated with memory; if they differed, the remembered walk would never
    // count as current.
    if (!(entry & mark)) phys_write32(address, entry |= mark);
}

uint32_t visit_entry(uint32_t address, uint32_t linear, uint8_t access) {
    uint32_t entry = phys_read32(address);
    if (!(entry & page_entry::present)) page_fault(linear, access, false);
    mark_entry(address, entry, page_entry::accessed);
    return entry;
}

// An entry that is not in plain memory is watched at a place that never matches it.
const uint8_t* slot_of(uint32_t address) {
    static constexpr std::array<uint8_t, sizeof(uint32_t)> not_present{};
    const uint8_t* slot = phys_plain_memory(address);
    return slot ? slot : not_present.data();
}

[[gnu::noinline]] void walk(uint32_t linear, uint8_t access, page_mapping& mapping) {
    // Linear 0x00403004 uses directory entry 1, at byte 4, then table entry 3, at byte 12, and
    // offset 4 in the page.
    const uint32_t in_directory = ia32.page_dir_base + bit_field(linear, 22, 10) * sizeof(uint32_t);
    const uint32_t directory_entry = visit_entry(in_directory, linear, access);
    const uint32_t table = directory_entry & page_entry::frame;
    const uint32_t in_table = table + bit_field(linear, 12, 10) * sizeof(uint32_t);
    uint32_t table_entry = visit_entry(in_table, linear, access);

    const uint32_t rights = directory_entry & table_entry & (page_entry::writable | page_entry::user);
    // A user write (9) to a user page without R/W (4) looks up bit 13, which is clear, so it
    // faults. The supervisor's write looks up bit 5 and passes, but under WP bit 21 and faults.
    if (!bit_is_set(page_permissions, access | rights | ia32.cr0_wp)) page_fault(linear, access, true);
    if (access & access_write) mark_entry(in_table, table_entry, page_entry::dirty);
    mapping = {slot_of(in_directory), slot_of(in_table), directory_entry, table_entry};
}

[[gnu::always_inline]] inline const page_mapping& translate(uint32_t linear, uint8_t access) {
    const uint32_t page = linear / page_size;
    const uint64_t key = era + page * 16 + access;
    // Reads and writes of a page have separate slots, since only a write's walk sets the dirty
    // bit. Page 5 uses slots 10 and 11, and page 133 displaces it.
    remembered_walk& known = walks[(page * 2 + (access & access_write)) % walks.size()];
    if (known.key != key || !known.mapping.is_current()) [[unlikely]] {
        walk(linear, access, known.mapping);
        // Set only after the walk has succeeded; a faulting walk must not leave the new key on an
        // old mapping.
        known.key = key;
    }
    return known.mapping;
}

template <operand T>
bool straddles_pages(uint32_t linear) {
    // For a doubleword, offset 0xFFC still fits in the page and 0xFFD does not. A byte never
    // straddles.
    return linear % page_size > page_size - sizeof(T);
}

// Hands `move` the pieces of a straddling value: each one's width (as a value of that type), physical address
// and place in the whole. A doubleword is cut so that its words are aligned.
template <operand T>
[[gnu::noinline]] void for_each_piece(uint32_t linear, uint8_t access, auto move) {
    const uint32_t in_first_page = page_size - linear % page_size;
    const uint32_t first = translate(linear, access).physical(linear);
    const uint32_t second = translate(linear + in_first_page, access).physical(0);
    // A doubleword at offset 0xFFD moves as a byte, a word and a byte, with shifts of 0, 8 and 24;
    // the last comes from the second page.
    for (unsigned at = 0; at < sizeof(T);) {
        const uint32_t address = at < in_first_page ? first + at : second + (at - in_first_page);
        const bool whole_word = address % 2 == 0 && at + 1 < sizeof(T);
        whole_word ? move(uint16_t{}, address, 8 * at) : move(uint8_t{}, address, 8 * at);
        at += whole_word ? 2 : 1;
    }
}

}  // namespace

const page_mapping& paging_translate(uint32_t linear, uint8_t access) {
    return translate(linear, access);
}

void forget_page_mappings() {
    era += one_era;
}

template <operand T>
T paged_read(uint32_t linear, uint8_t access) {
    if (!straddles_pages<T>(linear)) [[likely]] {
        return phys_read<T>(translate(linear, access).physical(linear));
    }
    T value = 0;
    for_each_piece<T>(linear, access, [&]<operand Piece>(Piece, uint32_t address, unsigned shift) {
        value |= uint32_t{phys_read<Piece>(address)} << shift;
    });
    return value;
}

template <operand T>
void paged_write(uint32_t linear, T value, uint8_t access) {
    if (!straddles_pages<T>(linear)) [[likely]] {
        return phys_write<T>(translate(linear, access).physical(linear), value);
    }
    for_each_piece<T>(linear, access, [=]<operand Piece>(Piece, uint32_t address, unsigned shift) {
        phys_write<Piece>(address, value >> shift);
    });
}

// The templates are defined only here, so each operand type that other files use must be
// instantiated.
template uint8_t paged_read(uint32_t, uint8_t);
template uint16_t paged_read(uint32_t, uint8_t);
template uint32_t paged_read(uint32_t, uint8_t);
template void paged_write(uint32_t, uint8_t, uint8_t);
template void paged_write(uint32_t, uint16_t, uint8_t);
template void paged_write(uint32_t, uint32_t, uint8_t);

// Meant for when paging is on, as it walks the tables without asking. A range of 0x20 bytes at
// 0x1FF0 translates two pages; an empty one translates none.
void cpu_linear_memory_check(uint32_t linear, uint32_t length, uint8_t access) {
    while (length > 0) {
        translate(linear, access);
        const uint32_t covered = std::min(length, page_size - linear % page_size);
        linear += covered;
        length -= covered;
    }
}

}  // namespace ia32_core
