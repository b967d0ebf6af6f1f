#include "machine/system/statefile_core.h"

#include <algorithm>
#include <span>

#include "audio/mixer.h"
#include "cpu/cpu.h"
#include "machine/board/control/epson.h"
#include "machine/board/input/keystat.h"
#include "machine/core/memory.h"

namespace {

using piece_list = std::span<const byte_span>;

std::array<byte_span, 3> memory_pieces() {
    return {memory_range(0, mem::low_memory_end),
            memory_range(mem::second_bank + mem::plane_b, 3 * mem::plane_size),
            memory_range(mem::second_bank + mem::plane_e, mem::plane_size)};
}

// The RAM under the ROM comes last, and a section may end in front of it.
std::array<byte_span, 4> epson_pieces() {
    return {bytes_of(epson), memory_range(mem::itf_copy, mem::rom_top_size),
            memory_range(mem::second_bank + mem::rom, mem::rom_size),
            memory_range(mem::epson_ram, mem::rom_size)};
}

size_t size_of_pieces(piece_list pieces) {
    size_t size = 0;
    for (const byte_span piece : pieces) size += piece.size();
    return size;
}

int save_pieces(statefile_handle& section, piece_list pieces) {
    for (const byte_span piece : pieces) statefile_write(section, piece);
    return statefile_ok;
}

int load_pieces(statefile_handle& section, piece_list pieces) {
    int result = statefile_ok;
    for (const byte_span piece : pieces) result |= statefile_read(section, piece);
    return result;
}

}  // namespace

// The processor's record holds the clock, by which the mixer keeps time. The file has no place for the part
// of a sample that is under way, so the saving machine drops it as the loading one will: both go on alike.
int statefile_save_processor(statefile_handle& section) {
    mix_restart_clock();
    statefile_write(section, bytes_of(cpu_state));
    return statefile_ok;
}

int statefile_load_processor(statefile_handle& section) {
    const int result = statefile_read(section, bytes_of(cpu_state));
    mix_restart_clock();
    return result;
}

int statefile_save_memory(statefile_handle& section) {
    return save_pieces(section, memory_pieces());
}

int statefile_load_memory(statefile_handle& section) {
    return load_pieces(section, memory_pieces());
}

int statefile_check_memory(statefile_handle& section) {
    for (const byte_span piece : memory_pieces()) section.stored.take(piece.size());
    return statefile_result(section.stored.ok() && section.stored.left() == 0);
}

int statefile_save_extmem(statefile_handle& section) {
    statefile_write(section, extmem.block);
    return statefile_ok;
}

int statefile_load_extmem(statefile_handle& section) {
    return statefile_read(section, extmem.block);
}

int statefile_save_epson(statefile_handle& section) {
    return pccore_config.is_epson() ? save_pieces(section, epson_pieces()) : statefile_ok;
}

// A section that ends in front of the RAM under the ROM leaves that RAM cleared, as the program starts with
// it.
int statefile_load_epson(statefile_handle& section) {
    const auto pieces = epson_pieces();
    const piece_list without_ram = piece_list(pieces).first(pieces.size() - 1);
    const size_t stored = section.stored.left();
    if (stored == size_of_pieces(without_ram)) {
        std::ranges::fill(pieces.back(), uint8_t{0});
        return load_pieces(section, without_ram);
    }
    return stored == size_of_pieces(pieces) ? load_pieces(section, pieces) : statefile_failed;
}

int statefile_load_keystat(statefile_handle& section) {
    const int result = statefile_read(section, bytes_of(keystat));
    keystat_restore_lamps();
    return result;
}

int statefile_save_link(statefile_handle& section, comm_link& link) {
    link.message(comm_message::save_state, &section.written);
    return statefile_ok;
}

int statefile_load_link(statefile_handle& section, comm_link& link) {
    constexpr size_t blob_header_size = 16;
    const byte_view stored = section.stored.take(section.stored.left());
    const auto size = read_le<uint32_t>(stored, 0);
    if (stored.size() < blob_header_size || size > stored.size()) return statefile_failed;
    if (size < blob_header_size) return statefile_ok;

    byte_view blob = stored.first(size);
    link.release();
    link.open();
    link.message(comm_message::load_state, &blob);
    return statefile_ok;
}
