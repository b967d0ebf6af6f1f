// The main loop: frames run while no window message waits.
#pragma once

// What decides whether frames run, and whether they are heard.
struct window_activation {
    bool main_window_inactive;
    bool debug_view_active;
};
inline window_activation activation_flags;

void mainloop_update_run_state();  // after a change of those

// Until WM_QUIT, whose code is the result.
int mainloop_run();
