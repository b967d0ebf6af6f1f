// The frame rate and the processor's effective clock, as the title bar shows them.
#pragma once

#include <cstdint>
#include <string>

// The counters at one moment. All of them wrap.
struct speed_sample {
    uint32_t tick_ms;
    uint32_t cpu_clocks;
    uint32_t drawn_frames;
};

struct speed_meter {
    speed_sample start;
    uint32_t frames_per_10s;
    uint32_t khz;
};

// False, and nothing changes, until two seconds have passed since the start.
bool speed_meter_measure(speed_meter& meter, speed_sample now);

// For instance " - 56.4FPS  9.830MHz". `shown` is `DspClock`.
std::string speed_meter_text(const speed_meter& meter, uint8_t shown);
