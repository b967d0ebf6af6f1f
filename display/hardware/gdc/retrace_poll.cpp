/*
 * Looks at the guest's own code after it has read the retrace status, and gives up the rest of the
 * slice if that code would only jump back and read again. The match is exact, so a loop of another
 * form simply runs as usual.
 */
#include "display/hardware/gdc/retrace_poll.h"

#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc.h"

namespace {

constexpr int32_t fewest_clocks_worth_skipping = 5;

// Every instruction of the loop is two bytes long.
constexpr uint16_t jmp_next = make_word(0xEB, 0x00);
constexpr uint16_t out_wait_port = make_word(0xE6, 0x5F);
constexpr uint16_t test_retrace = make_word(0xA8, gdc_status_retrace);
constexpr uint16_t and_retrace = make_word(0x24, gdc_status_retrace);
constexpr uint8_t opcode_jz = 0x74;
constexpr uint8_t opcode_jnz = 0x75;

bool will_loop(uint32_t next) {
    const uint32_t in_address = next - 2;
    // While the status is set JNZ goes round again, and while it is clear JZ does; the opposite
    // jump would leave the loop.
    const uint8_t taken_jump = gdc.vsync_status ? opcode_jnz : opcode_jz;
    for (uint32_t address = next;; address += 2) {
        // The jump counts from its own end: -6 with no delays, and 2 further back for each one.
        // The reach of a short jump also bounds the search.
        const int32_t way_back = in_address - (address + 4);
        if (way_back < INT8_MIN) return false;
        const uint16_t instruction = phys_read16(address);
        if (instruction == test_retrace || instruction == and_retrace)
            return phys_read16(address + 2) == make_word(taken_jump, way_back);
        if (instruction != jmp_next && instruction != out_wait_port) return false;
    }
}

}  // namespace

void skip_retrace_poll(uint32_t next) {
    if (next != 0 && cpu_clocks_left >= fewest_clocks_worth_skipping && will_loop(next)) cpu_idle_out_slice();
}
