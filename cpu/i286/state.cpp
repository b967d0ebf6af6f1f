#include <cstddef>
#include <cstring>

#include "cpu/cpu.h"

i286_state i286;
uint32_t in_next_linear;

void i286_init_tables() {
    i286_power_on_reset();
}

void i286_power_on_reset() {
    i286.tail = {};
    i286_reset_keep_clock();
}

void i286_reset_keep_clock() {
    std::memset(&i286, 0, offsetof(i286_state, tail));
    i286_set_real_segment(seg_cs, reset_cs);
    i286.ip = reset_ip;
    i286.addr_mask = a20_closed_mask;
}

void i286_set_real_segment(segment_index segment, uint16_t selector) {
    i286.sreg[segment] = selector;
    i286.seg_base[segment] = selector * 16;
}

bool i286_state_is_valid() {
    return true;
}

// No instructions yet: the processor stays halted.
void i286_run_slice() {
    cpu_idle_out_slice();
}

void i286_interrupt_request(uint8_t) {}

void v30_run_slice() {
    cpu_idle_out_slice();
}
