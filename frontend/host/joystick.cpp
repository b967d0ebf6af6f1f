#include "frontend/host/joystick.h"

#include <optional>

#include "frontend/logic/frontend_config.h"
#include "frontend/logic/joypad.h"
#include "frontend/win32.h"
#include "machine/core/host.h"

namespace {

bool present;
std::optional<uint8_t> pad_this_frame;

}  // namespace

void joystick_init() {
    // Windows counts places for joysticks rather than joysticks, and has several errors for an empty one.
    JOYINFO stick;
    present = joyGetPos(JOYSTICKID1, &stick) == JOYERR_NOERROR;
}

bool joystick_is_present() {
    return present;
}

void joystick_frame_start() {
    pad_this_frame.reset();
}

uint8_t joystick_read() {
    JOYINFO stick;
    if (frontend_config.Joystick && present && !pad_this_frame &&
        joyGetPos(JOYSTICKID1, &stick) == JOYERR_NOERROR)
        pad_this_frame = joypad_byte({stick.wXpos, stick.wYpos, stick.wButtons}, frontend_config.Joy1_btn);
    return pad_this_frame.value_or(joypad_idle);
}
