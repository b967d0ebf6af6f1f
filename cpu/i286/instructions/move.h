// Moves between registers, memory and ports.
#pragma once

#include <utility>

#include "cpu/i286/modrm.h"

namespace i286_core {

// ---- MOV and XCHG

template <operand T>
void i286_MOV_EG() {
    const modrm m = fetch_modrm();
    rm_operand<T>(m, {2, 3}).write(reg<T>(m));
}

template <operand T>
void i286_MOV_GE() {
    const modrm m = fetch_modrm();
    reg<T>(m) = rm_operand<T>(m, {2, 5}).read();
}

template <operand T>
void i286_MOV_EI() {
    const rm_operand<T> target(fetch_modrm(), {2, 3});
    target.write(fetch<T>());
}

template <operand T, unsigned Register>
void i286_MOV_I() {
    charge(2);
    reg<T>(Register) = fetch<T>();
}

// O is an offset that follows the opcode.
template <operand T>
void i286_MOV_AO() {
    charge(5);
    accumulator<T>() = phys_read<T>(i286.data_base + fetch<uint16_t>());
}

template <operand T>
void i286_MOV_OA() {
    charge(3);
    phys_write<T>(i286.data_base + fetch<uint16_t>(), accumulator<T>());
}

template <operand T>
void i286_XCHG_EG() {
    const modrm m = fetch_modrm();
    const rm_operand<T> other(m, {3, 5});
    other.write(std::exchange(reg<T>(m), other.read()));
}

inline void i286_XLAT() {
    charge(5);
    al = phys_read8(i286.data_base + static_cast<uint16_t>(bx + al));
}

// ---- Segment registers and addresses

inline void i286_MOV_EwSw() {
    const modrm m = fetch_modrm();
    rm_operand<uint16_t>(m, {2, 3}).write(i286.sreg[segment_of(m)]);
}

// The V30 lets CS be loaded too, and goes on at the same IP.
template <model Model>
void i286_MOV_SwEw() {
    const uint16_t opcode_ip = ip - 1;
    const modrm m = fetch_modrm();
    const uint16_t selector = rm_operand<uint16_t>(m, {2, 5}).read();
    if (Model == model::v30) {
        i286_set_real_segment(segment_of(m), selector);
    } else if (segment_of(m) == seg_cs) {
        i286_raise_interrupt(exc_undefined, opcode_ip);
    } else {
        load_segment(segment_of(m), selector);
    }
    if (segment_of(m) == seg_ss) guard_stack_switch();
}

inline void i286_LEA() {
    charge(3);
    const modrm m = fetch_modrm();
    if (m.is_register()) return refuse_instruction(2);
    reg<uint16_t>(m) = fetch_offset(m);
}

// LES and LDS.
template <segment_index Segment>
void i286_load_pointer() {
    charge(3);
    const modrm m = fetch_modrm();
    if (m.is_register()) return refuse_instruction(2);
    const far_pointer pointer(m);
    reg<uint16_t>(m) = pointer.read_offset();
    load_segment(Segment, pointer.read_selector());
}

// ---- Ports

template <port_in Where>
uint16_t fetch_port() {
    return Where == port_in::dx ? dx : fetch<uint8_t>();
}

template <operand T, port_in Where>
void i286_IN() {
    charge(5);
    accumulator<T>() = read_port<T>(fetch_port<Where>());
}

template <operand T, port_in Where>
void i286_OUT() {
    charge(3);
    write_port(fetch_port<Where>(), accumulator<T>());
}

// The display's status ports look at the code behind this form, to recognise a loop that only waits.
inline void i286_IN_ALIb() {
    charge(5);
    const uint8_t port = fetch<uint8_t>();
    in_next_linear = linear_ip();
    al = ioport_in8(port);
    in_next_linear = 0;
}

}  // namespace i286_core
