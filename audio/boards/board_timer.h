// The 8253 counter of the PC-9801-14 and of the AMD-98. It is clocked from 1.9968 MHz in every machine.
#pragma once

#include <cstdint>

#include "machine/board/pit.h"
#include "machine/core/event.h"

struct board_timer {
    pit_index counter;
    uint16_t least_count;  // a smaller one runs as 65536
    unsigned prescaler;
    unsigned irq;
    event_callback event;  // calls run_out

    void write_control(uint8_t value) const;
    void write_count(uint8_t value) const;
    void run_out() const;
    uint16_t counts_left() const;

private:
    void start(event_from origin) const;
};
