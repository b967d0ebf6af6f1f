// The machine as the front end drives it: start-up, reset, one video frame at a time, shutdown.
#pragma once

void pccore_startup();
void pccore_hard_reset();
void pccore_run_frame(bool draw);
void pccore_shutdown();

// Copies the guest's memory switches back into the settings.
void pccore_store_memswitch();

// Gives every sound generator the mixing rate and its volume.
void pccore_sound_setup();

extern bool pccore_reset_request;  // reset the machine when this frame ends
extern bool
    pccore_sound_rebuild;  // the rate or buffer length has changed: the next reset builds the mixer anew

// The two edges of the vertical retrace. The second ends the frame.
void pccore_vsync_start_event();
void pccore_vsync_end_event();
