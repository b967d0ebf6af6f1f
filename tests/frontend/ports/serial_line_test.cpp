/*
 * Checks that a serial mode byte and a requested speed become a speed, data bits, parity and stop
 * bits.
 */
#include "frontend/host/ports/logic/serial_line.h"

#include <gtest/gtest.h>

namespace {

TEST(serial_line, follows_the_mode_byte_and_rounds_the_speed_up) {
    using enum serial_parity;
    using enum serial_stop_bits;
    EXPECT_EQ(serial_line_of(0x3E, 19200), (serial_line{19200, 8, even, one}));
    EXPECT_EQ(serial_line_of(0x9A, 0), (serial_line{110, 7, odd, one_and_a_half}));
    // Bit 5 of 0xE2 is set, but bit 4 is clear, so parity stays none; 20000 goes up to 38400.
    EXPECT_EQ(serial_line_of(0xE2, 20000), (serial_line{38400, 5, none, two}));
    EXPECT_EQ(serial_line_of(0x46, 230400), (serial_line{{}, 6, none, one}));
}

}  // namespace
