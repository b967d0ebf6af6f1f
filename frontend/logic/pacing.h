// Keeps emulated frames in step with real time. Frames run in groups, of which only the first is drawn; a
// group ends when its time has passed.
#pragma once

#include <cstdint>

// What the pacer has the main loop do.
struct pacing_actions {
    void (*run_frame)(bool draw);
    void (*end_group)(unsigned frames_waited);
    void (*sleep)();  // for a millisecond
    void (*poll_sound)();
};

class frame_pacer {
public:
    constexpr explicit frame_pacer(const pacing_actions& actions) : actions_(actions) {}

    // Runs one frame, or waits a moment, or ends the group, by `s_NOWAIT` and `SkpFrame`.
    void pass();

private:
    void pass_without_waiting(unsigned group_size);
    void pass_with_fixed_skip(unsigned group_size);
    void run_with_automatic_skip();
    void wait_for_pending_frames();
    void step();
    void end_group(unsigned frames_waited);

    pacing_actions actions_;
    uint32_t group_frames = 0;
    uint32_t pending_frames = 0;   // automatic skipping: the group is over and waits for its time to pass
    uint32_t auto_skip_limit = 1;  // automatic skipping: the longest group; grows while the host lags
};
