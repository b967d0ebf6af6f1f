#include "machine/system/sound_setup.h"

#include "audio/chips/buzzer.h"
#include "audio/mixer.h"
#include "machine/core/host.h"

void pccore_sound_setup() {
    const unsigned rate = mix_rate_is_supported(machine_config.SampleHz) ? machine_config.SampleHz : 0;
    mix_create(rate, machine_config.Latencys);
    buzzer_set_rate(rate);
    buzzer_set_volume(machine_config.BEEP_vol);
}

void pccore_sound_release() {
    audioout_stop();
    mix_destroy();
}
