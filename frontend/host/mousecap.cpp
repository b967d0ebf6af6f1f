/*
 * While no release reason stands, mousecap_step measures how far the cursor has strayed from the
 * window's centre, adds that to a shared sample and puts the cursor back. mousecap_button keeps
 * the button bits in the same sample, and mousecap_read hands it over.
 */
#include "frontend/host/mousecap.h"

#include <utility>

#include "frontend/desktop/placement.h"
#include "frontend/logic/reasons.h"
#include "frontend/program.h"
#include "machine/core/host.h"

namespace {

constexpr int confinement_reach = 128;

reason_set reasons{release_reason::setting_off};
mouse_sample sample;

point window_centre() {
    const rect frame = window_frame(main_window);
    return {(frame.x.start + frame.x.end) / 2, (frame.y.start + frame.y.end) / 2};
}

// Without them, quick clicks arrive as separate button messages.
void report_double_clicks(bool on) {
    DWORD style = GetClassLongA(main_window, GCL_STYLE);
    set_bits(style, CS_DBLCLKS, on);
    SetClassLongA(main_window, GCL_STYLE, style);
}

void capture_on() {
    const auto [x, y] = window_centre();
    const RECT square{x - confinement_reach, y - confinement_reach, x + confinement_reach,
                      y + confinement_reach};
    // ShowCursor keeps a count, so each hiding needs exactly one showing in capture_off.
    ShowCursor(FALSE);
    SetCursorPos(x, y);
    ClipCursor(&square);
    report_double_clicks(false);
}

void capture_off() {
    ShowCursor(TRUE);
    ClipCursor(nullptr);
    report_double_clicks(true);
    sample.buttons = mouse_left_up | mouse_right_up;  // their release would no longer reach the guest
}

}  // namespace

void mousecap_raise(release_reason reason) {
    if (reasons.raise(reason)) capture_off();
}

void mousecap_lift(release_reason reason) {
    if (reasons.lift(reason)) capture_on();
}

void mousecap_follow_setting() {
    (frontend_config.Mouse_sw ? mousecap_lift : mousecap_raise)(release_reason::setting_off);
}

void mousecap_step() {
    POINT cursor;
    if (reasons.any() || !GetCursorPos(&cursor)) return;
    const point centre = window_centre();
    // Halving drops the fraction, and the cursor's return to the centre discards it: 5 pixels
    // count as 2, and 1 as none.
    sample.dx += (cursor.x - centre.x) / 2;
    sample.dy += (cursor.y - centre.y) / 2;
    SetCursorPos(centre.x, centre.y);
}

bool mousecap_button(uint8_t button, bool down) {
    if (reasons.any()) return false;
    // A set bit means that the button is up, hence the negation.
    set_bits(sample.buttons, button, !down);
    return true;
}

mouse_sample mousecap_read() {
    // Motion is handed out once and starts again from zero, while the buttons keep their state.
    return std::exchange(sample, {.buttons = sample.buttons});
}
