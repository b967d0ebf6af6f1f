// Selectors, and the descriptors that they name in the GDT and LDT.
//
//   selector     15-3 index, 2 in the LDT, 1-0 requested privilege level
//   low dword    segment: 31-16 base, 15-0 limit        gate: 31-16 selector, 15-0 offset
//   high dword   15 present, 14-13 DPL, 12 code or data, 11-8 type
//                segment: 31-24 and 7-0 base, 23 page granular, 22 32-bit, 19-16 limit
//                gate: 31-16 offset, 7-5 zero, 4-0 parameter count
#pragma once

#include <cstdint>

#include "cpu/ia32/control/exception.h"
#include "cpu/ia32/registers.h"

namespace ia32_core {

// The selector without its RPL: 0 for a null selector, and the error code of a fault that it causes.
constexpr uint16_t selector_index(uint16_t selector) {
    return selector & ~selector_rpl;
}

struct far_pointer {
    uint32_t offset;
    uint16_t selector;
};

// Sets of system descriptor types, a bit for each. From type 8 on they are the 32-bit kinds.
namespace system_type {
inline constexpr uint32_t available_tss = bit(1) | bit(9);
inline constexpr uint32_t ldt = bit(2);
inline constexpr uint32_t busy_tss = bit(3) | bit(11);
inline constexpr uint32_t call_gate = bit(4) | bit(12);
inline constexpr uint32_t task_gate = bit(5);
inline constexpr uint32_t interrupt_gate = bit(6) | bit(14);
inline constexpr uint32_t trap_gate = bit(7) | bit(15);

inline constexpr uint32_t segment = available_tss | busy_tss | ldt;
inline constexpr uint32_t code_gate = call_gate | interrupt_gate | trap_gate;
}  // namespace system_type

// Bits of the type field.
inline constexpr uint8_t type_accessed = 0x1;
inline constexpr uint8_t type_rw = 0x2;
inline constexpr uint8_t type_busy = 0x2;  // of a TSS
inline constexpr uint8_t type_conf_expdown = 0x4;
inline constexpr uint8_t type_code = 0x8;
inline constexpr uint8_t type_32bit = 0x8;  // of a system descriptor

// None of these holds for a descriptor that is not valid.
inline bool is_system(const descriptor_cache& d, uint32_t types) {
    return d.valid && !d.s && bit_is_set(types, d.type);
}

inline bool is_code(const descriptor_cache& d) {
    return d.valid && d.s && d.code;
}

inline bool is_conforming(const descriptor_cache& d) {
    return is_code(d) && d.conf_expdown;
}

inline bool is_readable(const descriptor_cache& d) {
    return d.valid && d.s && (!d.code || d.rw);
}

inline bool is_writable(const descriptor_cache& d) {
    return d.valid && d.s && !d.code && d.rw;
}

inline bool expands_down(const descriptor_cache& d) {
    return (d.type & (type_code | type_conf_expdown)) == type_conf_expdown;
}

inline uint16_t gate_selector(const descriptor_cache& gate) {
    return gate.base;
}

inline uint32_t gate_offset(const descriptor_cache& gate) {
    return gate.end;
}

inline unsigned gate_parameter_count(const descriptor_cache& gate) {
    return gate.limit;
}

// A gate with reserved bits set ends the program when it is to be used, but may be inspected.
enum class purpose { use, inspect };

descriptor_cache load_descriptor(uint32_t address, purpose why = purpose::use);

struct selector_record {
    uint16_t selector;
    uint32_t desc_addr;     // linear
    descriptor_cache desc;  // not valid for a null selector or one beyond its table

    uint16_t index() const { return selector_index(selector); }
    unsigned rpl() const { return selector & selector_rpl; }
    bool in_ldt() const { return selector & selector_ti; }

    // Whether the running code may use it through this selector.
    bool is_within_reach() const { return is_conforming(desc) || (desc.dpl >= cpl() && desc.dpl >= rpl()); }
};

selector_record selector_fetch_descriptor(uint16_t selector, purpose why = purpose::use);

// Raises `absent` for a descriptor that is not present, and marks a code or data descriptor as accessed.
void selector_set_accessed(const selector_record& record, exception_vector absent = exc_not_present,
                           uint16_t error_bits = 0);

// The dword that holds a descriptor's access rights.
uint32_t read_descriptor_high(uint32_t address);
void write_descriptor_high(uint32_t address, uint32_t high);

constexpr uint32_t type_in_high_dword(uint8_t type_bits) {
    return type_bits << 8;
}

}  // namespace ia32_core
