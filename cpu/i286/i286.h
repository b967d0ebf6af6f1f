// The 80286 core of the PC-9801, which can also run as a V30. Its state record and its entry points.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/common.h"

union i286_register {
    uint16_t word;
    uint8_t byte[2];
};

// Where a descriptor table or task state segment lies.
struct i286_table {
    uint16_t limit;
    uint16_t base_low;
    uint16_t base_high;  // bits 16-23 in the low byte

    uint32_t base() const { return (base_high & 0xFF) << 16 | base_low; }
};

struct i286_state {
    std::array<i286_register, 8> reg;
    std::array<uint16_t, 4> sreg;
    uint16_t flags;  // OF is in `of_value`
    uint16_t ip;
    std::array<uint32_t, 4> seg_base;
    uint32_t stack_base;  // for operands addressed by BP: SS, or a prefix's segment
    uint32_t data_base;   // for all others: DS, or a prefix's segment
    uint32_t addr_mask;   // the A20 gate
    uint16_t prefix_count;
    uint8_t trap_pending;
    uint8_t reset_request;
    uint32_t of_value;  // any value but 0 means set
    i286_table gdtr;
    uint16_t msw;
    i286_table idtr;
    uint16_t ldtr;
    i286_table ldt_cache;
    uint16_t tr;
    i286_table tss_cache;
    uint16_t reserved;
    cpu_tail tail;
};
static_assert(sizeof(i286_state) == 112);  // saved byte for byte
extern i286_state i286;

inline constexpr uint16_t msw_pe = 0x0001;

// While IN AL,imm8 reads its port: the linear address of the next instruction. Otherwise 0.
extern uint32_t in_next_linear;

void i286_init_tables();
void i286_power_on_reset();
void i286_reset_keep_clock();
void i286_run_slice();
void v30_run_slice();
void i286_interrupt_request(uint8_t vector);
[[nodiscard]] bool i286_state_is_valid();

// Loads a segment register as real mode does.
void i286_set_real_segment(segment_index segment, uint16_t selector);
