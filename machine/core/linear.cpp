/*
 * Reads and writes guest memory by linear or real-mode address, translating through the page
 * tables when paging is on. Translation works one page at a time, so blocks are cut at page
 * boundaries and a word that crosses one is split into bytes. The real-mode block functions first
 * cut at 64 KB and then pass each piece to the linear ones, which cut it again by page. Walking
 * the tables also updates the accessed and dirty bits in guest memory, so even a read here can
 * write to it.
 */
#include "machine/core/linear.h"

#include <optional>

#include "cpu/cpu.h"
#include "machine/core/memory.h"
#include "machine/core/variant.h"

namespace {

constexpr uint32_t segment_size = 0x10000;

bool paging_is_on() {
    if constexpr (is_pc9821) return ia32.pg;
    return false;
}

// Follows one level of the tables and marks the entry. Gives the frame that it names.
std::optional<uint32_t> walk(uint32_t table, unsigned index, uint32_t marks) {
    const uint32_t address = table + index * sizeof(uint32_t);
    const uint32_t entry = phys_read32(address);
    if (!(entry & page_entry::present)) return {};
    // Writes the entry back only when one of the marks is still missing.
    if (~entry & marks) phys_write32(address, entry | marks);
    return entry & page_entry::frame;
}

// Empty when either level is not present. With paging on, 00403025h takes directory entry 1, table
// entry 3 and offset 025h. The writable and user bits play no part.
std::optional<uint32_t> translate(uint32_t address, bool for_writing) {
    if constexpr (is_pc9821) {
        if (ia32.pg) {
            const auto table = walk(ia32.page_dir_base, bit_field(address, 22, 10), page_entry::accessed);
            if (!table) return {};
            // The dirty mark belongs to the page's own entry; the directory entry above it gets
            // only the accessed mark.
            const uint32_t marks = page_entry::accessed | bits_if(for_writing, page_entry::dirty);
            const auto frame = walk(*table, bit_field(address, 12, 10), marks);
            if (!frame) return {};
            return *frame + address % page_size;
        }
    }
    return address;
}

// True for a word on the last byte of a page, such as 1FFFh: its second byte may lie in an
// unrelated frame. Without paging the two bytes are neighbours and need no split.
bool word_straddles_pages(uint32_t address) {
    return paging_is_on() && (address + 1) % page_size == 0;
}

template <bus_value T>
T read_linear(uint32_t address) {
    const auto physical = translate(address, false);
    return physical ? phys_read<T>(*physical) : static_cast<T>(~0);
}

template <bus_value T>
void write_linear(uint32_t address, T value) {
    if (const auto physical = translate(address, true)) phys_write<T>(*physical, value);
}

// Hands `bytes`, which start at `position`, to `visit` in pieces that end at the multiples of `unit`.
template <typename Span>
void for_each_piece(uint32_t position, Span bytes, uint32_t unit, auto visit) {
    // Eight bytes from 1FFEh with a unit of 1000h give two bytes at 1FFEh and six at 2000h. Only
    // the first piece can start off a boundary.
    while (!bytes.empty()) {
        const Span piece = clipped(bytes, 0, unit - position % unit);
        visit(position, piece);
        position += piece.size();
        bytes = bytes.subspan(piece.size());
    }
}

}  // namespace

void linear_read_block(uint32_t address, byte_span buffer) {
    if (!paging_is_on()) return phys_read_block(address, buffer);
    for_each_piece(address, buffer, page_size, [](uint32_t at, byte_span piece) {
        if (const auto physical = translate(at, false)) return phys_read_block(*physical, piece);
        std::ranges::fill(piece, 0xFF);
    });
}

void linear_write_block(uint32_t address, byte_view bytes) {
    if (!paging_is_on()) return phys_write_block(address, bytes);
    for_each_piece(address, bytes, page_size, [](uint32_t at, byte_view piece) {
        // A piece whose page is not present is dropped, and the pieces after it are still written.
        if (const auto physical = translate(at, true)) phys_write_block(*physical, piece);
    });
}

uint8_t segoff_read8(uint16_t segment, uint16_t offset) {
    return read_linear<uint8_t>(real_address(segment, offset));
}

uint16_t segoff_read16(uint16_t segment, uint16_t offset) {
    const uint32_t address = real_address(segment, offset);
    if (!word_straddles_pages(address)) return read_linear<uint16_t>(address);
    const uint8_t low = segoff_read8(segment, offset);
    return make_word(low, segoff_read8(segment, offset + 1));
}

void segoff_write8(uint16_t segment, uint16_t offset, uint8_t value) {
    write_linear(real_address(segment, offset), value);
}

void segoff_write16(uint16_t segment, uint16_t offset, uint16_t value) {
    const uint32_t address = real_address(segment, offset);
    if (!word_straddles_pages(address)) return write_linear(address, value);
    segoff_write8(segment, offset, low_byte(value));
    segoff_write8(segment, offset + 1, high_byte(value));
}

void segoff_read_block(uint16_t segment, uint16_t offset, byte_span buffer) {
    // The 16-bit parameter does the wrapping: 20h bytes from offset FFF0h arrive as 10h bytes at
    // FFF0h and 10h at position 10000h, which becomes offset 0.
    for_each_piece(offset, buffer, segment_size, [&](uint16_t at, byte_span piece) {
        linear_read_block(real_address(segment, at), piece);
    });
}

void segoff_write_block(uint16_t segment, uint16_t offset, byte_view bytes) {
    for_each_piece(offset, bytes, segment_size, [&](uint16_t at, byte_view piece) {
        linear_write_block(real_address(segment, at), piece);
    });
}
