// The frame's timing. The master's SYNC parameters ask for a line and a frame of some length; the monitor
// locks to what it can, and the displayed part keeps its share.
#include "display/hardware/gdc/gdc.h"
#include "machine/core/frametime.h"
#include "machine/core/settings.h"

namespace {

struct limits {
    uint32_t least;
    uint32_t most;
};

struct monitor {
    uint32_t character_clock_hz;
    limits characters_per_line;
    limits lines_per_frame;
};

constexpr monitor monitor_15khz{1789772, {104, 120}, {200, 300}};
constexpr monitor monitor_24khz{2631575, {100, 112}, {400, 575}};
constexpr monitor monitor_31khz{3157500, {92, 108}, {400, 575}};

const monitor& present_monitor() {
    if (is_pc9821 && (gdc.mode_bits & mode_31khz)) return monitor_31khz;
    return gdc.display_mode & display_15khz ? monitor_15khz : monitor_24khz;
}

struct sweep {
    uint32_t displayed;
    uint32_t total;
};

sweep lock_to(limits range, uint32_t displayed, uint32_t blanked) {
    const uint32_t asked = displayed + std::max(blanked, 1u);
    const uint32_t total = std::clamp(asked, range.least, range.most);
    return {total * displayed / asked, total};
}

}  // namespace

void gdc_update_timing() {
    const gdc_unit& master = gdc.master;
    const monitor& tube = present_monitor();
    const sweep line =
        lock_to(tube.characters_per_line, master.active_columns(),
                master.horizontal_front_porch() + master.horizontal_sync() + master.horizontal_back_porch());
    const sweep frame =
        lock_to(tube.lines_per_frame, master.active_lines(),
                master.vertical_front_porch() + master.vertical_sync() + master.vertical_back_porch());

    gdc.line_rate = tube.character_clock_hz / line.total;
    gdc.frame_rate_x10 = gdc.line_rate * 10 / frame.total;

    const uint32_t frame_clocks =
        pccore_config.base_clock_hz * frame.total / gdc.line_rate * pccore_config.clock_multiple;
    gdc.line_clocks = frame_clocks / frame.total;
    gdc.line_display_clocks = gdc.line_clocks * line.displayed / line.total;
    gdc.display_clocks = gdc.line_clocks * frame.displayed;
    gdc.retrace_clocks = frame_clocks - gdc.display_clocks;
    frametime_set_rate(frame.total, gdc.line_rate);
}
