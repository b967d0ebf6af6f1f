// The MPU-PC98II MIDI interface, an MPU-401. `optMPU98` chooses the ports, C0D0h to FCD0h in steps of 400h,
// and IRQ 3, 5, 6 or 12.
//
//   base      data
//   base + 2  write  command
//             read   x-------  nothing to read
//                    -x------  busy with the last byte written
//
// In UART mode bytes pass straight through. In intelligent mode the board is a sequencer: whenever one of its
// eight tracks or its conductor has nothing left to wait for it interrupts and asks for more, and the guest
// answers with a count of ticks and a MIDI message (for the conductor, a command).
#pragma once

#include <array>
#include <cstdint>

#include "machine/core/comm_port.h"

// Fields of `optMPU98`.
inline constexpr uint8_t mpu_switches_port = 0xF0;
inline constexpr uint8_t mpu_switches_irq = 0x03;

constexpr uint16_t mpu_base_port(unsigned choice) {
    return 0xC0D0 + 0x400 * choice;
}

// Collects what follows a command.
struct mpu_msg_parser {
    uint8_t flags;  // mpu_awaits
    uint8_t wait;   // the conductor's ticks until its next request
    uint8_t command;
    uint8_t running_status;
    uint32_t length;
    uint32_t expected_length;
    std::array<uint8_t, 512> buffer;
};

struct mpu_track {
    uint8_t wait;       // ticks until the message is due
    uint8_t count;      // bytes of the message held
    uint8_t remaining;  // and still to come
    uint8_t running_status;
    uint8_t reserved[3];
    std::array<uint8_t, 4> message;
};

struct mpu98ii_state {
    uint16_t base;
    uint8_t irq;
    uint8_t data;          // the last byte that the guest read
    uint32_t byte_clocks;  // a byte's time on the cable
    uint32_t tick_clocks;
    uint8_t scan;     // whose turn it is in this tick: mpu_scan
    uint8_t pending;  // a request that waits behind the queue, or 0

    // Clock to host: a message to the guest every few ticks
    uint8_t cth_count;
    uint8_t cth_index;
    std::array<uint8_t, 4> cth_interval;

    uint8_t active_tracks;
    uint8_t status;
    uint8_t uart;
    uint8_t mode;       // switches of the commands 86h-8Fh, and mpu_mode_playing
    uint8_t options;    // switches of the commands 90h-9Fh
    uint8_t tempo;      // beats a minute
    uint8_t rel_tempo;  // 40h is 1.0
    uint8_t eff_tempo;
    uint8_t timebase;   // ticks in a beat, divided by 24
    uint8_t recv;       // what the track that is asking expects next
    uint8_t ticks_due;  // counted, but not yet played

    // Kept, but without effect
    uint8_t clock_source;
    uint8_t metronome;
    uint8_t clocks_per_beat;
    uint8_t beats_per_measure;
    uint8_t play_counter_mask;
    uint32_t channel_mask;

    // Bytes on their way to the guest
    uint32_t queue_count;
    uint32_t queue_read;
    std::array<uint8_t, 128> queue;

    mpu_msg_parser command;
    std::array<mpu_track, 8> tracks;
    mpu_msg_parser conductor;
};
static_assert(sizeof(mpu98ii_state) == 1312);  // saved byte for byte
extern mpu98ii_state mpu98ii;
extern comm_link mpu98ii_link;

void mpu98ii_midi_in();        // once a frame: queues what the host has received
void mpu98ii_all_notes_off();  // silences what is connected
void mpu98ii_shutdown();

void mpu98ii_reset();
void mpu98ii_bind();
void mpu98ii_busy_end();
void mpu98ii_tick();
[[nodiscard]] bool mpu98ii_state_is_valid();
