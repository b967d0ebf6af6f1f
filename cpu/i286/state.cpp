// Resets, segment loads and the delivery of interrupts.
#include "cpu/i286/core.h"

i286_state i286;
uint32_t in_next_linear;

namespace i286_core {
namespace {

constexpr uint8_t opcode_hlt = 0xF4;

}  // namespace

i286_table read_descriptor(uint16_t selector) {
    // The selector's TI bit picks the table: set means the cached LDT, clear means the GDT.
    const i286_table& table = selector & selector_ti ? i286.ldt_cache : i286.gdtr;
    return read_table(table.base() + descriptor_offset(selector));
}

uint32_t i286_descriptor_base(uint16_t selector) {
    return read_descriptor(selector).base();
}

// Delivery is in real-mode form. The flags are pushed before TF and IF are cleared, so the handler
// runs without them and its IRET brings them back. An entry is four bytes, IP before CS, so vector
// 0x21 takes its IP from 0x84 and its CS from 0x86.
void i286_raise_interrupt(uint8_t vector, uint16_t return_ip) {
    push(cpu_flags());
    push(guest::cs);
    push(return_ip);
    cpu_set_flags(flag_tf | flag_if, false);

    const uint8_t* const entry = &machine_memory[vector * 4];
    ip = load_le<uint16_t>(entry);
    i286_set_real_segment(seg_cs, load_le<uint16_t>(entry + 2));
    charge(20);
}

}  // namespace i286_core

using namespace i286_core;

void i286_init_tables() {
    i286 = {};
    extmem = {};
    in_next_linear = 0;
}

void i286_power_on_reset() {
    // i286_reset_keep_clock carries the tail across the reset, so a power-on has to empty it
    // first.
    i286.tail = {};
    i286_reset_keep_clock();
}

void i286_reset_keep_clock() {
    const cpu_tail tail = i286.tail;
    i286 = {};
    i286.tail = tail;
    i286_set_real_segment(seg_cs, reset_cs);
    i286.ip = reset_ip;
    i286.addr_mask = a20_closed_mask;
}

void i286_set_real_segment(segment_index segment, uint16_t selector) {
    i286.sreg[segment] = selector;
    set_segment_base(segment, selector * 16);
}

// There is no halted state: HLT stays where it is, and an interrupt returns behind it.
void i286_interrupt_request(uint8_t vector) {
    if (phys_read8(linear_ip()) == opcode_hlt) ++ip;
    i286_raise_interrupt(vector, ip);
}

bool i286_state_is_valid() {
    // A state passes only with no prefix pending, no stored flag at or above OF, and one of the
    // two A20 masks.
    return i286.prefix_count == 0 && i286.flags < flag_of &&
           (i286.addr_mask == a20_closed_mask || i286.addr_mask == a20_open_mask);
}
