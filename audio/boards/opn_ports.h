// The four ports of an OPN or OPNA, as each board wires them.
//
//   base      write  address                 read  status: the timers' flags
//   base + 2  write  data                    read  a PSG register, the joystick or the chip's identity
//   base + 4  write  extended address        read  extended status: also the ADPCM's flags
//   base + 6  write  extended data           read  ADPCM memory
#pragma once

#include <cstdint>

#include "audio/boards/opn_shadow.h"
#include "machine/core/ioport.h"

// When a part of the OPNA answers.
enum class opna_part : uint8_t { absent, with_extension, always };

struct opn_wiring {
    unsigned chip = 0;  // its latches and banks in the shadow; only the first has the joystick and is logged
    unsigned psg = 0;
    unsigned first_channel = 0;
    opna_part extended_bank = opna_part::absent;
    opna_part rhythm = opna_part::absent;
    bool has_adpcm = false;
    bool has_special_mode = true;
    bool has_adpcm_ports = true;  // even without its memory, the ADPCM part reports itself ready

    bool is_opna() const { return extended_bank != opna_part::absent; }
    opn_bank& bank() const { return opn_shadow.banks[2 * chip]; }
    opn_bank& second_bank() const { return opn_shadow.banks[2 * chip + 1]; }
};

void opn_write_port(const opn_wiring& wiring, uint16_t port, uint8_t value);
uint8_t opn_read_port(const opn_wiring& wiring, uint16_t port);

template <const opn_wiring& Wiring>
void opn_attach_ports(uint16_t base) {
    const io_out_handler out = [](uint16_t port, uint8_t value) { opn_write_port(Wiring, port, value); };
    const io_in_handler in = [](uint16_t port) { return opn_read_port(Wiring, port); };
    cbus_attach_sound_ports(base, {out, out}, {in, in});
    if (Wiring.is_opna()) cbus_attach_sound_ports(base + 4, {out, out}, {in, in});
}

// The Spark board's second chip has six FM channels and nothing else.
inline constexpr opn_wiring spark_second_chip{
    .chip = 1, .first_channel = 6, .extended_bank = opna_part::always};
void spark_attach_second_chip(uint16_t base);
