#include "audio/boards/joystick_port.h"

#include "audio/boards/opn_timer.h"
#include "machine/board/input/keystat.h"
#include "machine/core/host.h"

namespace {

constexpr uint8_t select_second = 0x40;

// A host's pad has four buttons: two that fire rapidly, and above them two that act as the same two held.
constexpr uint8_t nothing_pressed = 0xFF;
constexpr uint8_t directions = 0x0F;
constexpr uint8_t button_1 = 0x10;
constexpr uint8_t button_2 = 0x20;
constexpr uint8_t rapid_buttons = button_1 | button_2;
constexpr uint8_t all_buttons = 0xF0;

bool rapid_fire_lets_go;  // at every other read

uint8_t keys_as(key_joystick_mode joystick) {
    return machine_config.key_joystick == joystick ? keystat_joystick_bits() : nothing_pressed;
}

uint8_t read_pad(bool second) {
    if (second) return keys_as(key_joystick_mode::joystick2);
    return (joystick_read() | bits_if(rapid_fire_lets_go, rapid_buttons)) &
           keys_as(key_joystick_mode::joystick1);
}

}  // namespace

uint8_t psg_joystick_read(const ssg_state& psg) {
    rapid_fire_lets_go = !rapid_fire_lets_go;
    uint8_t pad = read_pad(psg.registers[ssg_reg::port_b] & select_second);
    if (machine_config.btnRAPID && rapid_fire_lets_go) pad |= all_buttons;

    uint8_t buttons = pad & pad >> 2 & rapid_buttons;
    if (machine_config.btn_MODE) buttons = (buttons & button_1) << 1 | (buttons & button_2) >> 1;
    return opntimer.irq_jumpers | buttons | (pad & directions);
}
