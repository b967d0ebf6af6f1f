// The settings of a host serial port, from the profile's 8251 mode byte and speed.
//
//   xx------  stop bits: 10 one and a half, 11 two, else one
//   --xx----  parity: 01 odd, 11 even, else none
//   ----xx--  data bits, less 5
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "support/bits.h"

inline constexpr auto serial_speeds =
    std::to_array<uint32_t>({110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200});

// The values are those of Windows.
enum class serial_parity : uint8_t { none, odd, even };
enum class serial_stop_bits : uint8_t { one, one_and_a_half, two };

struct serial_line {
    std::optional<uint32_t> speed;  // nothing: the port keeps the speed it has
    uint8_t data_bits;
    serial_parity parity;
    serial_stop_bits stop_bits;

    bool operator==(const serial_line&) const = default;
};

constexpr uint8_t serial_mode_of(const serial_line& line) {
    const unsigned parity = std::array{0, 1, 3}[static_cast<unsigned>(line.parity)];
    return (line.data_bits - 5) << 2 | parity << 4 | (static_cast<unsigned>(line.stop_bits) + 1) << 6;
}

constexpr serial_line serial_line_of(uint8_t mode, uint32_t speed) {
    using enum serial_parity;
    using enum serial_stop_bits;
    const auto enough = std::ranges::lower_bound(serial_speeds, speed);
    return {.speed = enough != serial_speeds.end() ? std::optional(*enough) : std::nullopt,
            .data_bits = static_cast<uint8_t>(5 + bit_field(mode, 2, 2)),
            .parity = std::array{none, odd, none, even}[bit_field(mode, 4, 2)],
            .stop_bits = std::array{one, one, one_and_a_half, two}[bit_field(mode, 6, 2)]};
}
