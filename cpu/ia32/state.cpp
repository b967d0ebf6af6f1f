#include <cstddef>
#include <cstring>

#include "cpu/cpu.h"

ia32_state ia32;

void ia32_init_tables() {
    ia32_power_on_reset();
}

void ia32_power_on_reset() {
    ia32.tail = {};
    ia32_reset_keep_clock();
}

void ia32_reset_keep_clock() {
    std::memset(&ia32, 0, offsetof(ia32_state, tail));
    ia32_set_real_segment(seg_cs, reset_cs);
    ia32.eip = reset_ip;
    ia32.address_mask = a20_closed_mask;
}

void ia32_set_real_segment(segment_index segment, uint16_t selector) {
    ia32.sreg[segment] = selector;
    ia32.seg_cache[segment].base = selector * 16;
}

bool ia32_state_is_valid() {
    return true;
}

// No instructions yet: the processor stays halted.
void ia32_run_slice() {
    cpu_idle_out_slice();
}

void ia32_interrupt_request(uint8_t) {}
