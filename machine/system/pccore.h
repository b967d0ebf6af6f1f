// The machine as the front end drives it: start-up, reset, one video frame at a time, shutdown.
#pragma once

void pccore_startup();
void pccore_hard_reset();
void pccore_run_frame(bool draw);
void pccore_shutdown();

// Copies the guest's memory switches back into the settings.
void pccore_store_memswitch();

extern bool pccore_reset_request;  // reset the machine when this frame ends
extern bool pccore_sound_rebuild;  // the rate or the latency has changed: the next reset builds a new mixer

// The two edges of the vertical retrace. The second ends the frame.
void pccore_vsync_start_event();
void pccore_vsync_end_event();
