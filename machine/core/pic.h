// The two 8259A interrupt controllers; the slave is cascaded on the master's line 7.
//
//   master  slave
//   00h     08h    write  ICW1, OCW2, OCW3     read  requests or in-service lines
//   02h     0Ah    write  ICW2-4, mask         read  mask
#pragma once

#include <array>
#include <cstdint>

// The fixed lines. Boards choose theirs with jumpers.
inline constexpr unsigned irq_timer = 0;
inline constexpr unsigned irq_keyboard = 1;
inline constexpr unsigned irq_retrace = 2;
inline constexpr unsigned irq_rs232c = 4;
inline constexpr unsigned irq_hard_disk = 9;
inline constexpr unsigned irq_floppy_640k = 10;
inline constexpr unsigned irq_floppy_1m = 11;
inline constexpr unsigned irq_mouse = 13;
inline constexpr unsigned irq_count = 16;

// How the firmware programs the two, and how they stand after a reset: vectors 08h-0Fh and 10h-17h, the slave
// on line 7, and all lines masked but the keyboard's and the disks'.
struct pic_setting {
    std::array<uint8_t, 4> icw;
    uint8_t imr;
};
inline constexpr pic_setting pic_master_setting{{0x11, 0x08, 0x80, 0x1D}, 0x7D};
inline constexpr pic_setting pic_slave_setting{{0x11, 0x10, 0x07, 0x09}, 0x71};

struct pic_unit {
    std::array<uint8_t, 4> icw;
    uint8_t imr;  // masked
    uint8_t isr;  // in service
    uint8_t irr;  // requested
    uint8_t ocw3;
    uint8_t priority_base;  // the level that has the highest priority
    uint8_t init_step;      // the index of the ICW that is expected, or 0
    uint8_t reserved[2];

    uint8_t unmasked_requests() const { return irr & ~imr; }
};

struct pic_state {
    pic_unit master;
    pic_unit slave;
};
static_assert(sizeof(pic_state) == 24);  // saved byte for byte
extern pic_state pic;

void pic_raise_irq(unsigned line);
void pic_clear_irq(unsigned line);

inline bool pic_has_request() {
    return pic.master.unmasked_requests() || pic.slave.unmasked_requests();
}

// Between slices: hands the processor the interrupt that is due, if any.
void pic_dispatch();

void pic_reset_state();
void pic_bind();
void pic_event_pulse_end();
[[nodiscard]] bool pic_state_is_valid();
