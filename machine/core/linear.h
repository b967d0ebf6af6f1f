// Guest memory as the running program sees it, for services that act on its behalf. Addresses go through
// paging when it is on; nothing faults, and a page that is not present reads FFh and ignores writes.
#pragma once

#include <cstdint>

#include "support/bytes.h"

// Bits of page-directory and page-table entries.
namespace page_entry {
inline constexpr uint32_t present = 0x01;
inline constexpr uint32_t writable = 0x02;
inline constexpr uint32_t user = 0x04;
inline constexpr uint32_t accessed = 0x20;
inline constexpr uint32_t dirty = 0x40;
inline constexpr uint32_t frame = 0xFFFFF000;
}  // namespace page_entry
inline constexpr uint32_t page_size = 0x1000;

void linear_read_block(uint32_t address, byte_span buffer);
void linear_write_block(uint32_t address, byte_view bytes);

constexpr uint32_t real_address(uint16_t segment, uint16_t offset) {
    return segment * 16 + offset;
}

// Real-mode addresses. In a block the offset wraps at 64 KB.
uint8_t segoff_read8(uint16_t segment, uint16_t offset);
uint16_t segoff_read16(uint16_t segment, uint16_t offset);
void segoff_write8(uint16_t segment, uint16_t offset, uint8_t value);
void segoff_write16(uint16_t segment, uint16_t offset, uint16_t value);
void segoff_read_block(uint16_t segment, uint16_t offset, byte_span buffer);
void segoff_write_block(uint16_t segment, uint16_t offset, byte_view bytes);

// A parameter block or another record in guest memory.
template <plain_record T>
T read_guest_record(uint16_t segment, uint16_t offset) {
    T record;
    segoff_read_block(segment, offset, bytes_of(record));
    return record;
}

template <plain_record T>
void write_guest_record(uint16_t segment, uint16_t offset, const T& record) {
    segoff_write_block(segment, offset, bytes_of(record));
}
