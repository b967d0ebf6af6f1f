/*
 * Routes the processor's reads and writes of text memory, charging the text wait before each.
 * Addresses in the character generator window go to its own routines, the rest to
 * `machine_memory`. A write accepted there also marks its cell, so that the change can be
 * rendered.
 */
#include "display/hardware/text_memory.h"

#include "cpu/cpu.h"
#include "display/hardware/cgrom.h"
#include "display/hardware/changes.h"
#include "display/hardware/vram.h"
#include "machine/core/wiring.h"

namespace {

constexpr uint32_t cg_window_size = 4 * kilobyte;

bool in_cg_window(uint32_t address) {
    // Addresses below the window wrap to huge unsigned values, so one comparison checks both ends.
    return address - mem::cg_window < cg_window_size;
}

// Codes are writable throughout. Attributes take only even addresses, and every fourth byte from
// the first memory switch also needs `memsw_permit`; the even bytes between the switches do not.
bool is_writable(uint32_t address) {
    if (address < mem::text_attributes) return true;
    if (address >= mem::cg_window || address % 2 != 0) return false;
    const bool is_switch = address >= mem::memory_switches && (address - mem::memory_switches) % 4 == 0;
    return !is_switch || gdc_display_flags.memsw_permit;
}

uint8_t read_byte(uint32_t address) {
    return in_cg_window(address) ? cgwin_read(address) : machine_memory[address];
}

void write_byte(uint32_t address, uint8_t value) {
    if (in_cg_window(address)) return cgwin_write(address, value);
    if (!is_writable(address)) return;
    machine_memory[address] = value;
    text_mark_dirty(address / 2);
}

// A word costs one wait, as a byte does.
template <auto Access, typename... Arguments>
auto after_wait(Arguments... arguments) {
    cpu_clocks_left -= vramctl.text_wait;
    return Access(arguments...);
}

}  // namespace

void text_memory_mark_dirty(uint32_t address, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) text_mark_dirty((address + i) / 2);
}

void text_memory_bind() {
    memmap_install(mem::text_codes, mem::plane_b,
                   {after_wait<read_byte, uint32_t>, after_wait<write_byte, uint32_t, uint8_t>,
                    after_wait<read_two_bytes<read_byte>, uint32_t>,
                    after_wait<write_two_bytes<write_byte>, uint32_t, uint16_t>});
}
