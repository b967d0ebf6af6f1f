/*
 * Builds the title from the configured text, a floppy part and a speed part. The last two are
 * kept, so titlebar_update renews only those named in `parts` and joins them to the other as it
 * was. The speed comes from `meter`, which titlebar_reset_rate restarts and titlebar_measure
 * brings up to date.
 */
#include "frontend/host/titlebar.h"

#include "cpu/cpu.h"
#include "display/render/frame.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/logic/speed_meter.h"
#include "frontend/program.h"
#include "storage/floppy/fdd.h"
#include "support/path.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

constexpr size_t longest_title = 511;

speed_meter meter;
std::string drive_part;
std::string speed_part;

speed_sample sample_now() {
    return {host_tick_ms(), cpu_clocks_done, pccore_frames_drawn};
}

std::string drive_text(unsigned drive) {
    if (!fdd_has_image(drive)) return "";
    // Drives count from 0 but are shown from 1, so drive 1 appears as FDD2.
    return str_format("  FDD%u:", drive + 1).append(path_file_name(fdd_drive_name(drive)));
}

}  // namespace

void titlebar_reset_rate() {
    meter.start = sample_now();
}

bool titlebar_measure() {
    return speed_meter_measure(meter, sample_now());
}

void titlebar_update(unsigned parts) {
    if (parts & title_drives) drive_part = drive_text(0) + drive_text(1);
    if (parts & title_speed) speed_part = speed_meter_text(meter, frontend_config.DspClock);
    const std::string title = frontend_config.vkztitle + drive_part + speed_part;
    SetWindowTextA(main_window, std::string(sjis_cut(title, longest_title)).c_str());
}
