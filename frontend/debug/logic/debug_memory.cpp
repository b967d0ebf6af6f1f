/*
 * Reads guest memory for the debugger by working out, byte by byte, where in the host's array an
 * address lies under a given set of switched pages.
 */
#include "frontend/debug/logic/debug_memory.h"

#include "cpu/cpu.h"
#include "display/hardware/changes.h"
#include "machine/core/memory.h"

namespace {

constexpr uint32_t cg_window_end = mem::cg_window + 4 * kilobyte;

uint8_t read_byte(debug_pages pages, uint32_t address) {
    const auto lies_in = [&](uint32_t first, uint32_t end) { return address >= first && address < end; };
    // Tested first, so this window reads as 0 whatever is switched in.
    if (lies_in(mem::cg_window, cg_window_end)) return 0;
    // With A20 closed, addresses from mem::extended on wrap to the start of memory.
    if (address >= mem::extended) return machine_memory[pages.a20_open ? address : address - mem::extended];

    const bool is_graphics = lies_in(mem::plane_b, mem::ems_frame) || lies_in(mem::plane_e, mem::rom);
    const bool switched =
        is_graphics ? pages.second_graphics_page : address >= mem::rom_top && pages.second_rom_bank;
    return machine_memory[switched ? address + mem::second_bank : address];
}

}  // namespace

debug_pages debug_pages_now() {
    return {gdc_display_flags.disp_page != 0, rom_bank != 0, cpu_a20_is_open()};
}

byte_view debug_memory_read(debug_pages pages, uint32_t address, byte_span buffer) {
    // The minimum keeps the subtraction from going below zero; at 10FFE8h a buffer of 16 bytes
    // gets 8.
    const byte_span filled = clipped(buffer, 0, debug_memory_end - std::min(address, debug_memory_end));
    for (uint8_t& byte : filled) byte = read_byte(pages, address++);
    return filled;
}
