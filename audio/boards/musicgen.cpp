/*
 * Drives a tone generator through port latches and runs a timer. Notes arrive through port C,
 * where write_port_c follows the edges of two bits to tell which channel the next byte is for; the
 * keys port says which channels sound. Both are also kept in musicgen, from which musicgen_restore
 * can tell the generator everything again.
 */
#include "audio/boards/musicgen.h"

#include <utility>

#include "audio/boards/board_timer.h"
#include "audio/boards/soundrom.h"
#include "machine/core/ioport.h"
#include "machine/core/wiring.h"
#include "support/bits.h"

musicgen_state musicgen;

namespace {

constexpr board_timer timer{pit_musicgen, 5, 8, 12, musicgen_event};

constexpr uint8_t port_c_next = 0x40;
constexpr uint8_t port_c_enable = 0x80;

uint8_t& latch_of(uint16_t port) {
    // Bits 1 and 2 of the port choose the latch: 088h gives 0, 08Ah gives 1 and 08Ch gives 2.
    return musicgen.ports[bit_field(port, 1, 2)];
}

void write_latch(uint16_t port, uint8_t value) {
    latch_of(port) = value;
}

uint8_t read_latch(uint16_t port) {
    return latch_of(port);
}

void await_note(unsigned channel) {
    musicgen.note_awaited = 1;
    // After the last channel the count returns to channel 0.
    musicgen.channel = channel % tonegen14_channel_count;
}

void write_port_c(uint16_t port, uint8_t value) {
    const uint8_t before = std::exchange(latch_of(port), value);
    // Writing 00h, 80h, C5h, 85h, C7h awaits channel 0 at 80h, gives it C5h, awaits channel 1 as
    // bit 6 falls at 85h, and gives that one C7h. A byte taken as a note is not examined for a
    // falling bit 6.
    if (!(value & port_c_enable)) return;
    if (!(before & port_c_enable)) {
        await_note(0);
    } else if (std::exchange(musicgen.note_awaited, 0)) {
        mix_catch_up();
        musicgen.notes[musicgen.channel] = value;
        tonegen14_write(musicgen.channel, value);
    } else if (before & ~value & port_c_next) {
        await_note(musicgen.channel + 1);
    }
}

void write_keys(uint16_t, uint8_t value) {
    mix_catch_up();
    musicgen.keys = value;
    tonegen14_set_keys(value);
}

uint8_t read_keys(uint16_t) {
    return musicgen.keys;
}

void write_timer_count(uint16_t, uint8_t value) {
    timer.write_count(value);
}

uint8_t read_timer_count(uint16_t) {
    return pit_counter_read(pit[timer.counter]);
}

void write_timer_control(uint16_t, uint8_t value) {
    timer.write_control(value);
}

// The board's switches, by which software finds it.
template <uint8_t Value>
uint8_t read_switches(uint16_t) {
    return Value;
}

}  // namespace

void musicgen_reset() {
    musicgen = {};
    soundrom_load_at(soundrom_usual_address, "14");
}

void musicgen_bind() {
    mix_add_stream<tonegen14_stream>();
    cbus_attach_sound_ports(0x088, {write_latch, write_latch, write_port_c},
                            {read_latch, read_latch, read_latch, read_switches<0x08>});
    cbus_attach_sound_ports(0x188, {write_keys, write_keys, write_timer_count, write_timer_control},
                            {read_keys, read_keys, read_timer_count, read_switches<0x80>});
}

void musicgen_restore() {
    for (unsigned channel = 0; const uint8_t note : musicgen.notes) tonegen14_write(channel++, note);
    tonegen14_set_keys(musicgen.keys);
}

void musicgen_event() {
    timer.run_out();
}

uint16_t musicgen_timer_count() {
    return timer.counts_left();
}

bool musicgen_state_is_valid() {
    // The channel indexes notes, so a larger one would write outside the array.
    return musicgen.channel < tonegen14_channel_count;
}
