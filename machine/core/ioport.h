// The I/O port bus.
//
// A port's high byte selects one of 256 slots, each pointing at a page of routines for the low bytes.
// On-board devices decode only bits 0-7, 10 and 11, so all slots with bits 10 and 11 clear share the
// "low-decode" page, and the others the default page, until a device asks for an exact port and its slot gets
// a copy.
#pragma once

#include <cstdint>
#include <initializer_list>

using io_out_handler = void (*)(uint16_t port, uint8_t value);
using io_in_handler = uint8_t (*)(uint16_t port);

inline constexpr uint8_t open_bus = 0xFF;  // what is read where nothing answers

// Every access charges the I/O wait.
uint8_t ioport_in8(uint16_t port);
uint16_t ioport_in16(uint16_t port);
uint32_t ioport_in32(uint16_t port);
void ioport_out8(uint16_t port, uint8_t value);
void ioport_out16(uint16_t port, uint16_t value);
void ioport_out32(uint16_t port, uint32_t value);

// One exact port.
void ioport_attach_out(uint16_t port, io_out_handler handler);
void ioport_attach_in(uint16_t port, io_in_handler handler);

// The low bytes for which (byte & mask) == base take the handlers in turn, round and round, on the low-decode
// pages or on all of them. A null handler takes its turn and attaches nothing.
inline constexpr uint8_t every_second_port = 0xF1;  // the usual mask: the odd or even ports of a group of 16
void ioport_attach_out_lowdecode(uint8_t base, uint8_t mask, std::initializer_list<io_out_handler> handlers);
void ioport_attach_in_lowdecode(uint8_t base, uint8_t mask, std::initializer_list<io_in_handler> handlers);
void ioport_attach_out_all(uint8_t base, uint8_t mask, std::initializer_list<io_out_handler> handlers);
void ioport_attach_in_all(uint8_t base, uint8_t mask, std::initializer_list<io_in_handler> handlers);

// A sound board's ports at base, base + 2 and so on, each with its mirrors.
void cbus_attach_sound_ports(uint16_t base, std::initializer_list<io_out_handler> out,
                             std::initializer_list<io_in_handler> in);

// Starts again with nothing attached, and takes the I/O wait from the configuration.
void ioport_create();
void ioport_destroy();
