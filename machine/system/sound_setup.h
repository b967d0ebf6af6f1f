// The mixer and every sound generator, set up from the settings.
#pragma once

// Creates the mixer, and gives every generator the mixing rate and its volume.
void pccore_sound_setup();
void pccore_sound_release();
