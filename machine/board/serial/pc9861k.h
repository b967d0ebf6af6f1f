// PC-9861K: two more 8251 serial channels on the C-bus, with speeds and interrupt lines set by switches.
//
//   channel 1  channel 2
//   B0h        B2h        write  interrupt enables     read  modem lines and the interrupt switch
//   B1h        B9h        data
//   B3h        BBh        write  mode and command      read  status
#pragma once

#include <array>
#include <cstdint>

#include "machine/board/serial/uart.h"

struct pc9861k_channel {
    uint8_t status;
    uint8_t received;
    uint8_t enables;
    uint8_t transmit_pending;
    uart_sequence sequence;
    uint32_t baud;
    uint32_t character_clocks;
    uint8_t speed_switch;
    uint8_t irq_select;
    uint8_t irq;
    uint8_t reserved;
};

struct pc9861k_state {
    std::array<pc9861k_channel, 2> channel;
    uint32_t enabled;
};
static_assert(sizeof(pc9861k_state) == 52);  // saved byte for byte
extern pc9861k_state pc9861k;
extern std::array<comm_link, 2> pc9861k_links;

inline constexpr std::array<uint32_t, 11> pc9861k_speeds{75,   150,  300,   600,   1200, 2400,
                                                         4800, 9600, 19200, 38400, 76800};
inline constexpr std::array<uint8_t, 4> pc9861k_irqs{3, 5, 6, 9};

// The low bits of a speed switch choose the channel's mode.
inline constexpr uint8_t pc9861k_switch_mode = 0x03;

// The index into pc9861k_speeds that a speed switch selects, and the switch moved as near to one as its mode
// allows.
unsigned pc9861k_speed_index(uint8_t speed_switch);
uint8_t pc9861k_switch_for_speed(uint8_t speed_switch, unsigned speed_index);

void pc9861k_reset_ports();  // silences what is connected
void pc9861k_release_ports();

void pc9861k_reset();
void pc9861k_bind();
void pc9861k_channel1_event();
void pc9861k_channel2_event();
[[nodiscard]] bool pc9861k_state_is_valid();
