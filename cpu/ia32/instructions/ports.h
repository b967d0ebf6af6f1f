// IN and OUT.
#pragma once

#include "cpu/ia32/control/task.h"
#include "cpu/ia32/memory/fetch.h"
#include "cpu/instructions.h"

namespace ia32_core {

// Virtual-8086 mode consults the bitmap at any IOPL.
template <operand T>
void require_port(uint16_t port) {
    if (ia32.vm86 || cpl() > iopl()) check_io_bitmap(port, sizeof(T));
}

template <operand T>
T io_in_guarded(uint16_t port) {
    require_port<T>(port);
    return read_port<T>(port);
}

template <operand T>
void io_out_guarded(uint16_t port, T value) {
    require_port<T>(port);
    write_port(port, value);
    forget_mappings();  // ports move the A20 gate, the ROM bank and the EMS windows
}

template <port_in Where>
uint16_t fetch_port() {
    return Where == port_in::dx ? guest::dx : code_fetch<uint8_t>();
}

template <operand T, port_in Where>
void IN_Av() {
    charge(12);
    accumulator<T>() = io_in_guarded<T>(fetch_port<Where>());
}

template <operand T, port_in Where>
void OUT_Av() {
    charge(10);
    io_out_guarded(fetch_port<Where>(), accumulator<T>());
}

}  // namespace ia32_core
