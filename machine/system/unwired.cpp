// Signals whose devices do not exist yet.
#include "machine/core/wiring.h"

void bios_trap(uint32_t) {}

// ---- display

void gdc_arm_retrace_interrupt() {}
void text_memory_mark_dirty(uint32_t, uint32_t) {}

// ---- storage

void seeksnd_poll(uint32_t) {}

// ---- audio

void buzzer_set_mode() {}
void buzzer_set_pitch(unsigned) {}
void buzzer_pit_onoff(bool) {}
void buzzer_port_onoff() {}
void buzzer_set_volume(unsigned) {}
uint16_t musicgen_timer_count() {
    return 0;
}
