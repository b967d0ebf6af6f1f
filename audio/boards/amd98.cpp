/*
 * Plays three PSGs and four synthesised drums, and runs a timer. Data writes reach the first two
 * PSGs directly. When bit 0 of the second one's port B falls, the command beside it sends the byte
 * on the first one's port B to the third PSG, as an address, as data or as a strike of the drums.
 * amd98_startup sets the rate and drops the drum samples, and amd98_bind synthesises those that
 * are empty, so the rate has to be set before the bind.
 */
#include "audio/boards/amd98.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "audio/boards/board_timer.h"
#include "audio/boards/opn_shadow.h"
#include "audio/chips/ssg.h"
#include "audio/samples.h"
#include "machine/core/ioport.h"
#include "support/bits.h"

amd98_state amd98;

namespace {

constexpr board_timer timer{pit_amd98, 9, 1, 13, amd98_event};

constexpr uint8_t bus_strobe = 0x01;
constexpr uint8_t bus_command_bits = 0xC2;
constexpr uint8_t bus_latch_address = 0x42;
constexpr uint8_t bus_write_data = 0x40;

// ---- Drums: sine waves that die away, two of them sinking in pitch as they do

struct drum_circuit {
    double amplitude;
    double hz;
    double decay;  // these two are factors for every 256 samples at 44100 Hz
    double glide;
};
constexpr drum_circuit circuits[] = {
    {24000, 44100 / 889.0476190476, 0.9446717478, 1},
    {6400, 172.9411764706, 0.8665145391, 0.996},
    {9600, 213, 0.8665145391, 0.996},
    {12000, 44100 / 255.44, 0.8538230481, 1},
};

struct {
    unsigned rate;
    std::array<pcm_sample, std::size(circuits)> samples;
    sample_track_set tracks;
} drums;

// It ends at a rising zero crossing once it is faint, or after a second.
pcm_sample synthesise(const drum_circuit& circuit, unsigned rate) {
    constexpr double faint = 128;
    pcm_sample sample;
    double phase = 0;
    double previous = 0;
    for (unsigned i = 0; i < rate; ++i) {
        // Age counts steps of 256 samples at 44100 Hz whatever the rate is: at 22050 Hz, i = 128
        // already gives 1.
        const double age = i * (44100.0 / 256) / rate;
        if (i > 0 || circuit.glide != 1)
            phase += std::pow(circuit.glide, age) * circuit.hz * 2 * std::numbers::pi / rate;
        const double envelope = std::pow(circuit.decay, age) * circuit.amplitude;
        const double sine = std::sin(phase);
        // The first drum falls below 128 after about 92 steps, or 0.53 s, and then runs on to the
        // next crossing, so that it ends close to zero.
        if (envelope < faint && previous < 0 && sine >= 0) break;
        sample.push_back(envelope * sine);
        previous = sine;
    }
    return sample;
}

void amd98_build_drums() {
    for (size_t drum = 0; drum < drums.samples.size(); ++drum) {
        pcm_sample& sample = drums.samples[drum];
        if (sample.empty()) sample = synthesise(circuits[drum], drums.rate);
        drums.tracks[drum] = {sample, {}, true, true, false, sample_full_volume};
    }
}

void strike_drums(uint8_t which) {
    // What sounded until now is mixed first, so that the strike does not reach back into earlier
    // frames.
    mix_catch_up();
    for (size_t drum = 0; drum < drums.samples.size(); ++drum) {
        if (bit_is_set(which, drum)) drums.tracks[drum].start();
    }
}

// ---- Ports

void strobe_third_psg(uint8_t command) {
    const uint8_t data = ssg_chips[0].registers[ssg_reg::port_b];
    if (command == bus_latch_address) amd98.third_address = data;
    if (command != bus_write_data) return;
    // Addresses from port A upwards do not reach the chip, which is why any latched byte will do.
    // Of those, port B alone acts, with one bit for each drum.
    if (amd98.third_address < ssg_reg::port_a) ssg_write_reg(ssg_chips[2], amd98.third_address, data);
    if (amd98.third_address == ssg_reg::port_b) strike_drums(data);
}

bool is_wired(uint32_t address) {
    return address < ssg_reg::port_a || address == ssg_reg::port_b;
}

void write_address(uint16_t port, uint8_t value) {
    opn_shadow.address[port & 1] = value;
}

void write_data(uint16_t port, uint8_t value) {
    const unsigned chip = port & 1;
    const uint32_t address = opn_shadow.address[chip];
    if (!is_wired(address)) return;
    // The old value has to be read before the write, since both the falling edge and the command
    // come from it: 43h followed by 42h yields 42h and latches, 41h followed by 40h yields 40h and
    // writes.
    const uint8_t before = ssg_read_reg(ssg_chips[chip], address);
    ssg_write_reg(ssg_chips[chip], address, value);
    if (chip == 1 && address == ssg_reg::port_b && (before & ~value & bus_strobe))
        strobe_third_psg(before & bus_command_bits);
}

uint8_t read_data(uint16_t port) {
    const uint32_t address = opn_shadow.address[port & 1];
    return is_wired(address) ? ssg_read_reg(ssg_chips[port & 1], address) : open_bus;
}

}  // namespace

void amd98_startup(unsigned rate) {
    drums = {rate, {}, {}};
}

void amd98_free_samples() {
    // The rate is kept, so that the next bind can synthesise the drums again.
    amd98_startup(drums.rate);
}

void amd98_bind() {
    for (ssg_state& psg : ssg_chips) {
        ssg_set_channel_mask(psg, 0, ssg_output::right_only);
        ssg_set_channel_mask(psg, 2, ssg_output::left_only);
        ssg_restore(psg);
        mix_add_stream<ssg_stream>(psg);
    }
    amd98_build_drums();
    mix_add_stream<samples_mix>(drums.tracks);

    for (const unsigned chip : {0, 1}) {
        // One handler serves both chips, because it finds the chip in bit 0 of the port.
        ioport_attach_out(0xD8 + chip, write_address);
        ioport_attach_out(0xDA + chip, write_data);
        ioport_attach_in(0xDA + chip, read_data);
    }
    ioport_attach_out(0xDC, [](uint16_t, uint8_t value) { timer.write_control(value); });
    ioport_attach_out(0xDE, [](uint16_t, uint8_t value) { timer.write_count(value); });
}

void amd98_event() {
    timer.run_out();
}
