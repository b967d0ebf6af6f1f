// What the MPU-98II's ports, its commands and its sequencer need of each other.
#pragma once

#include "audio/midi/mpu98ii.h"
#include "support/bytes.h"

// Bits of `mode` and `options`.
inline constexpr uint8_t mpu_mode_playing = 0x01;
inline constexpr uint8_t mpu_mode_conductor = 0x80;
inline constexpr uint8_t mpu_option_no_timebase = 0x02;
inline constexpr uint8_t mpu_option_clock_to_host = 0x04;

inline constexpr uint8_t mpu_least_timebase = 2;
inline constexpr uint8_t mpu_greatest_timebase = 8;

// Bits of a parser's `flags`.
namespace mpu_awaits {
inline constexpr uint8_t timing = 0x01;   // the conductor only
inline constexpr uint8_t command = 0x02;  // likewise
inline constexpr uint8_t data = 0x08;
inline constexpr uint8_t channel_message = 0x10;
inline constexpr uint8_t system_message = 0x20;
inline constexpr uint8_t first_byte = 0x80;  // of either message
inline constexpr uint8_t any_message = channel_message | system_message;
}  // namespace mpu_awaits

// Values of `scan`.
namespace mpu_scan {
inline constexpr uint8_t idle = 0;
inline constexpr uint8_t conductor = 1;
inline constexpr uint8_t first_track = 2;
inline constexpr uint8_t end = 10;
}  // namespace mpu_scan

// ---- mpu98ii.cpp

void mpu_queue(uint8_t byte);  // for the guest; lost when the queue is full
void mpu_interrupt();
void mpu_send(byte_view bytes);  // to the MIDI output

// ---- mpu_commands.cpp

inline constexpr uint8_t mpu_command_reset = 0xFF;

void mpu_set_defaults();
void mpu98ii_update_step();

// Carries out a command, and returns what it awaits next.
uint8_t mpu_run_command(uint8_t command);
void mpu_answer_command(uint8_t command);

// A byte for a parser that awaits a command's data or a message.
void mpu_take_data(mpu_msg_parser& parser, uint8_t byte);
void mpu_collect_message(mpu_msg_parser& parser, uint8_t byte);

// ---- mpu_sequencer.cpp

void mpu_start_play();
void mpu_stop_play();
void mpu_start_ticks();
void mpu_stop_unneeded_ticks();

// A byte for the track or the conductor that has asked for it.
void mpu_sequencer_write(uint8_t byte);
