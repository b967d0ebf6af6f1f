#include "audio/boards/soundboard.h"

#include "audio/chips/buzzer.h"
#include "machine/core/host.h"

void soundboard_reset(soundboard_type type) {
    buzzer_reset();
    audioout_set_swap_lr(machine_config.xspeaker);
    keyview_set_layout(type);
}

void soundboard_bind() {
    mix_add_stream<buzzer_stream>();
}
