// INT 1Fh, AH = 90h: copies CX bytes anywhere in the first 16 MB. ES:BX is a descriptor table whose third and
// fourth entries are the source and the destination; SI and DI are offsets into them. CF tells of failure.
#include <algorithm>
#include <array>

#include "machine/bios/bios.h"
#include "machine/bios/service.h"

namespace {

constexpr uint8_t function_block_move = 0x90;
constexpr uint8_t function_is_ours = 0x80;
constexpr uint16_t source_descriptor = 0x10;
constexpr uint16_t destination_descriptor = 0x18;

// What is left of a segment from an offset on.
struct extent {
    uint32_t address;
    uint32_t length;

    extent(uint16_t descriptor, uint16_t offset) {
        const auto bytes = read_guest_record<std::array<uint8_t, 8>>(guest::es, guest::bx + descriptor);
        address = bit_field(read_le<uint32_t>(bytes, 2), 0, 24) + offset;
        length = std::max(read_le<uint16_t>(bytes, 0) + 1 - offset, 0);
    }
};

bool move_block() {
    const extent from(source_descriptor, guest::si);
    const extent to(destination_descriptor, guest::di);
    const uint32_t room = std::min(from.length, to.length);
    if (room == 0) return false;

    cpu_set_a20(true);
    const uint32_t wanted = guest::cx ? guest::cx : 64 * kilobyte;
    const uint32_t count = std::min(wanted, room);
    std::array<uint8_t, 256> buffer;
    for (uint32_t done = 0; done < count; done += buffer.size()) {
        const byte_span piece = clipped(byte_span(buffer), 0, count - done);
        linear_read_block(from.address + done, piece);
        linear_write_block(to.address + done, piece);
    }
    if (count < wanted) return false;
    cpu_set_a20(false);  // as the processor reset does with which the real BIOS leaves protected mode
    return true;
}

}  // namespace

void block_move_service() {
    if (guest::ah == function_block_move) {
        return_carry(!move_block());
    } else if ((guest::ah & function_block_move) == function_is_ours) {
        return_carry(false);
    }
}
