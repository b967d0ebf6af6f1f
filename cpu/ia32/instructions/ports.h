// IN and OUT.
#pragma once

#include "cpu/ia32/control/task.h"
#include "cpu/ia32/memory/fetch.h"
#include "machine/core/ioport.h"

namespace ia32_core {

// Virtual-8086 mode consults the bitmap at any IOPL.
template <operand T>
void require_port(uint16_t port) {
    if (ia32.vm86 || cpl() > iopl()) check_io_bitmap(port, sizeof(T));
}

template <operand T>
T io_in_guarded(uint16_t port) {
    require_port<T>(port);
    if constexpr (sizeof(T) == 1) return ioport_in8(port);
    if constexpr (sizeof(T) == 2) return ioport_in16(port);
    if constexpr (sizeof(T) == 4) return ioport_in32(port);
}

template <operand T>
void io_out_guarded(uint16_t port, T value) {
    require_port<T>(port);
    if constexpr (sizeof(T) == 1) ioport_out8(port, value);
    if constexpr (sizeof(T) == 2) ioport_out16(port, value);
    if constexpr (sizeof(T) == 4) ioport_out32(port, value);
    forget_mappings();  // ports move the A20 gate, the ROM bank and the EMS windows
}

enum class port_in { immediate, dx };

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
