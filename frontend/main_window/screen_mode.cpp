/*
 * Moves the host screen between window and full screen, and changes its rotation and palette
 * depth. The setters copy `screen_mode` with one member replaced and pass it to
 * screen_mode_change(), which either just records it or takes the screen down and creates it
 * again.
 */
#include "frontend/main_window/screen_mode.h"

#include "display/render/frame.h"
#include "frontend/desktop/placement.h"
#include "frontend/host/mousecap.h"
#include "frontend/host/screen.h"
#include "frontend/program.h"
#include "frontend/windows/utility_windows.h"

namespace {

bool needs_new_screen(screen_mode_request wanted) {
    // Real palettes count only in full screen and rotation only in a window, so turning the
    // picture while in full screen is merely recorded.
    if (wanted.full_screen != screen_mode.full_screen) return true;
    return wanted.full_screen ? wanted.real_palettes != screen_mode.real_palettes
                              : wanted.rotation != screen_mode.rotation;
}

bool try_mode(screen_mode_request mode) {
    if (!screen_create(mode)) return false;
    screen_mode = mode;
    return true;
}

}  // namespace

bool screen_mode_start(bool full_screen) {
    const bool real_palettes = machine_config.Real_Pal;
    return try_mode({full_screen, real_palettes}) || try_mode({!full_screen, real_palettes});
}

void screen_mode_change(screen_mode_request wanted) {
    if (!needs_new_screen(wanted)) {
        screen_mode = wanted;
        return;
    }

    const bool switches = wanted.full_screen != screen_mode.full_screen;
    std::optional<window_reshaping> turning;
    if (switches) utility_windows_destroy();
    if (!switches && !wanted.full_screen) turning.emplace(main_window);

    audioout_stop();
    mousecap_raise(release_reason::interaction);
    screen_term();
    // try_mode() stores a mode only on success, so `screen_mode` still holds the previous one for
    // the second attempt.
    if (!try_mode(wanted) && !try_mode(screen_mode)) return host_quit();
    vdraw_redraw_all();

    // This tests the mode reached, not the one wanted, as the fallback may have brought the window
    // back.
    if (switches && !screen_mode.full_screen) utility_windows_open_enabled();
    turning.reset();
    mousecap_lift(release_reason::interaction);
    audioout_play();
}

void screen_mode_set_full(bool full_screen) {
    screen_mode_change({full_screen, screen_mode.real_palettes, screen_mode.rotation});
}

void screen_mode_set_rotation(screen_rotation rotation) {
    screen_mode_change({screen_mode.full_screen, screen_mode.real_palettes, rotation});
}

void screen_mode_follow_real_palettes() {
    screen_mode_change({screen_mode.full_screen, machine_config.Real_Pal, screen_mode.rotation});
}
