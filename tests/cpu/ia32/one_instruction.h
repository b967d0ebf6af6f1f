#pragma once

#include "cpu/cpu.h"
#include "tests/harness/machine_test.h"

// Runs instructions one at a time in real mode. Interrupt n leads to 2000h:n.
class one_instruction : public machine_test {
protected:
    static constexpr uint16_t handler_segment = 0x2000;

    one_instruction() {
        power_on();
        for (uint16_t vector = 0; vector < 256; ++vector)
            phys_write32(4 * vector, make_dword(vector, handler_segment));
        std::ranges::fill(memory_range(handler_segment * 16, 256), 0x90);  // which costs nothing
    }

    // Gives the clocks that passed.
    static int run_slice(int length = 0) {
        cpu_clocks_left = cpu_slice_clocks = length;
        cpu_run_slice();
        return cpu_slice_clocks - cpu_clocks_left;
    }

    static int execute(byte_view code) {
        load_code(code);
        return run_slice();
    }

    // The fault just raised, or -1. Its handler's first instruction has run.
    static int fault() { return guest::cs == handler_segment ? guest::ip - 1 : -1; }

    static uint32_t& dword(register_index index) { return ia32.reg[index].dword; }
};
