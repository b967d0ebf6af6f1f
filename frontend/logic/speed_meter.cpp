/*
 * Turns the differences between two counter samples into a frame rate and a clock, and formats
 * them for the title. Each completed measurement starts the next.
 */
#include "frontend/logic/speed_meter.h"

#include "frontend/logic/frontend_config.h"
#include "support/strings.h"

bool speed_meter_measure(speed_meter& meter, speed_sample now) {
    constexpr uint32_t interval_ms = 2000;
    // Unsigned subtraction stays right across one wrap of the counter.
    const uint32_t elapsed = now.tick_ms - meter.start.tick_ms;
    if (elapsed < interval_ms) return false;
    // 113 frames in 2000 ms give 565, shown as 56.5; 64 bits hold the product.
    meter.frames_per_10s = uint64_t{now.drawn_frames - meter.start.drawn_frames} * 10000 / elapsed;
    meter.khz = (now.cpu_clocks - meter.start.cpu_clocks) / elapsed;
    meter.start = now;
    return true;
}

std::string speed_meter_text(const speed_meter& meter, uint8_t shown) {
    std::string text;
    if (shown & show_frame_rate) {
        const uint32_t rate = meter.frames_per_10s;
        text += rate != 0 ? str_format(" %u.%1uFPS", rate / 10, rate % 10) : " 0FPS";
    }
    if (shown & show_clock) text += str_format(" %2u.%03uMHz", meter.khz / 1000, meter.khz % 1000);
    return text.empty() ? text : " -" + text;
}
