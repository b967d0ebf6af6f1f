// What a guest's sound driver would do, for tests and benchmarks that work the boards' ports themselves.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "tests/harness/files.h"

// At the default settings.
inline constexpr double fm_a_hz = 441.3;
inline constexpr double psg_a_hz = 440.1;

struct opn_driver {
    uint16_t base = 0x188;

    // Registers from 100h on are those of the extended bank.
    void write(unsigned reg, uint8_t value) const;
    void write(std::initializer_list<std::pair<unsigned, uint8_t>> writes) const;
    uint8_t read(unsigned reg) const;

    // Channels 0-5. Four operators side by side at the pitch of A, at full level for as long as they are
    // keyed.
    void set_up_fm(unsigned channel) const;
    void write_fm(unsigned channel, unsigned reg, uint8_t value) const;
    void key_fm(unsigned channel, unsigned operators) const;
    void play_fm(unsigned channel) const;  // a sine wave, from the first operator

    void play_psg() const;  // an A, on the first channel
};

// A WAVE file of 22050 Hz that holds one value throughout.
void write_flat_wave(const temp_folder& folder, std::string_view name, int16_t value, unsigned samples);
