/*
 * Builds and tears down the mixer with the sound generators around it. Setup creates the mixer
 * first and then hands one common rate to the generators; release stops the output before it frees
 * samples and mixer. A change of rate goes through release and then setup.
 */
#include "machine/system/sound_setup.h"

#include "audio/boards/amd98.h"
#include "audio/boards/fifo86.h"
#include "audio/chips/buzzer.h"
#include "audio/chips/codec.h"
#include "audio/chips/drums.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opna_adpcm.h"
#include "audio/chips/ssg.h"
#include "audio/chips/tonegen14.h"
#include "audio/mixer.h"
#include "machine/core/host.h"

void pccore_sound_setup() {
    // An unsupported rate becomes 0, and the mixer and the generators are still set up with that
    // 0.
    const unsigned rate = mix_rate_is_supported(machine_config.SampleHz) ? machine_config.SampleHz : 0;
    mix_create(rate, machine_config.Latencys);
    buzzer_set_rate(rate);
    buzzer_set_volume(machine_config.BEEP_vol);
    tonegen14_set_rate(rate);
    tonegen14_set_volume(machine_config.SND14vol);
    fmg_init(rate);
    fmg_set_volume(machine_config.volume_F);
    ssg_init(rate);
    ssg_set_volume(machine_config.volume_S);
    drums_init(rate);
    drums_set_volume(machine_config.volume_R);
    opna_adpcm_set_rate(rate);
    opna_adpcm_set_volume(machine_config.volume_A);
    fifo86_set_rate(rate);
    fifo86_set_volume(machine_config.volume_P);
    codec_set_rate(rate);
    amd98_startup(rate);
}

void pccore_sound_release() {
    audioout_stop();
    amd98_free_samples();
    drums_free_samples();
    mix_destroy();
}
