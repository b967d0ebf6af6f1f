// The built-in speaker, driven by counter 1 of the interval timer and gated by bit 3 of system port C.
//
// In the counter's periodic modes it is a tone made from the count. In the one-shot modes every change of
// level is logged with its time and mixed exactly, which is how software plays samples through it.
// The signals that reach it from the system board are declared in machine/core/wiring.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "audio/mixer.h"
#include "machine/core/wiring.h"

enum class beep_mode : uint8_t { events, tone };  // bits 2-3 of the counter's control word; others are silent

struct beep_event {
    uint32_t delay;  // since the previous event, in 65536ths of a frame
    uint32_t level;
};

struct beep_state {
    uint16_t tone_phase;
    uint16_t tone_step;  // four to a frame
    uint32_t gate_open;
    uint32_t reserved0;
    beep_mode mode;
    uint8_t reserved1[3];
    uint32_t counter_level;
    uint32_t level;         // of the counter, through the gate
    uint32_t stream_level;  // at the start of the next frame to be mixed
    uint32_t last_event_clock;
    uint32_t event_count;
    std::array<beep_event, 256> events;
};
static_assert(sizeof(beep_state) == 2084);  // saved byte for byte
extern beep_state beep;

void buzzer_set_rate(unsigned rate);
void buzzer_update_clock();
void buzzer_reset();
void buzzer_restart_events();  // the mixer has dealt with all that was logged
void buzzer_stream(std::span<mix_frame> frames);
[[nodiscard]] bool buzzer_state_is_valid();
