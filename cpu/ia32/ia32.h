// The IA-32 core of the PC-9821: a 486-class integer processor. Its state record and its entry points.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/common.h"

union ia32_register {
    uint32_t dword;
    uint16_t word;
    uint8_t byte[2];
};

// The hidden part of a segment register, or a decoded gate.
struct descriptor_cache {
    uint32_t base;   // gate: the target selector
    uint32_t end;    // base + limit; gate: the target offset
    uint32_t limit;  // in bytes; gate: the parameter count
    uint8_t code;
    uint8_t granular;
    uint8_t rw;            // readable code, writable data
    uint8_t conf_expdown;  // conforming code, expand-down data
    uint8_t valid;
    uint8_t present;
    uint8_t type;
    uint8_t dpl;
    uint8_t rpl;  // for CS, the current privilege level
    uint8_t s;    // 1 code or data, 0 system
    uint8_t big;
    uint8_t access_ok;  // bit 0 reading, bit 1 writing has been checked
};
static_assert(sizeof(descriptor_cache) == 24);

// What the prefixes of one instruction have chosen.
struct ia32_prefix {
    uint8_t op32;
    uint8_t addr32;
    uint8_t rep;  // 0, F2h or F3h
    uint8_t seg_override;
    int32_t seg_index;  // -1 for none yet
};

struct ia32_state {
    std::array<ia32_register, 8> reg;
    std::array<uint16_t, 6> sreg;
    uint32_t eflags;  // OF is in `of_flag`
    union {
        uint32_t eip;
        uint16_t ip;
    };
    uint32_t prev_eip;  // the first byte of the running instruction
    uint8_t reserved0[36];
    std::array<uint32_t, 8> dr;
    uint16_t gdtr_limit;
    uint16_t reserved1;
    uint32_t gdtr_base;
    uint16_t idtr_limit;
    uint16_t reserved2;
    uint32_t idtr_base;
    uint16_t ldtr;
    uint16_t tr;
    std::array<uint32_t, 5> cr;
    uint32_t mxcsr;
    std::array<descriptor_cache, 6> seg_cache;
    descriptor_cache ldtr_cache;
    descriptor_cache tr_cache;
    uint32_t address_mask;  // the A20 gate
    uint32_t of_flag;       // any value but 0 means set
    uint8_t ss_big;
    uint8_t reset_request;
    uint8_t trap_pending;  // TF and IF are both set
    uint8_t cr0_wp;        // 10h or 0
    uint8_t pe;
    uint8_t pg;
    uint8_t vm86;
    uint8_t user_access;  // 8 at privilege level 3, else 0
    uint8_t halted;
    uint8_t dr7_written;
    uint8_t task_debug_bits;
    uint8_t reserved3;
    uint32_t page_dir_base;
    uint32_t iomap_base;
    uint16_t iomap_limit;
    uint8_t exc_nesting;
    uint8_t exc_last_vector;
    ia32_prefix prefix;
    ia32_prefix prefix_default;
    cpu_tail tail;
};
static_assert(sizeof(ia32_state) == 424);  // saved byte for byte
extern ia32_state ia32;

void ia32_init_tables();
void ia32_power_on_reset();
void ia32_reset_keep_clock();
void ia32_run_slice();
void ia32_interrupt_request(uint8_t vector);
[[nodiscard]] bool ia32_state_is_valid();

// Loads a segment register as real mode does.
void ia32_set_real_segment(segment_index segment, uint16_t selector);
