#include "machine/board/input/mouse.h"

#include <algorithm>

#include "cpu/cpu.h"
#include "machine/board/input/keystat.h"
#include "machine/core/event.h"
#include "machine/core/host.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"

mouse_state mouse;

namespace {

constexpr uint8_t port_a_always_set = 0x40;
constexpr uint8_t port_b_input = 0x40;

constexpr uint8_t port_c_latch = 0x80;
constexpr uint8_t port_c_select_y = 0x40;
constexpr uint8_t port_c_select_high = 0x20;
constexpr uint8_t port_c_interrupts_off = 0x10;
constexpr uint8_t port_c_normal_mode = 0x08;
constexpr uint8_t port_c_v30 = 0x04;
constexpr uint8_t port_c_selectors = port_c_latch | port_c_select_y | port_c_select_high;

constexpr uint8_t mode_is_mode_word = 0x80;
constexpr uint8_t mode_a_input = 0x10;
constexpr uint8_t mode_c_high_input = 0x08;
constexpr uint8_t mode_b_input = 0x02;
constexpr uint8_t mode_c_low_input = 0x01;

constexpr uint32_t kiloclock = 1000;
constexpr uint32_t shortest_update = 2 * kiloclock;
constexpr uint8_t slowest_rate = 3;

uint32_t fastest_interrupt_period() {
    return pccore_config.cpu_clock_hz / 120;
}

uint32_t kiloclocks_per_frame() {
    return pccore_config.cpu_clock_hz / 56400;
}

// Hands over the share of the host's sample that matches the time passed.
void update_motion() {
    const uint32_t elapsed = cpu_clock_now() - mouse.updated_at;
    if (elapsed < shortest_update) return;
    mouse.rapid_toggle ^= mouse_left_up | mouse_right_up;

    const int64_t kiloclocks = elapsed / kiloclock;
    for (const unsigned axis : {0, 1}) {
        const int64_t share = mouse.sample[axis] * kiloclocks / mouse.kiloclocks_per_frame;
        const int64_t left = mouse.undelivered[axis];
        const int64_t step = mouse.sample[axis] < 0 ? std::max(left, share) : std::min(left, share);
        mouse.delivered[axis] += step;
        mouse.undelivered[axis] -= step;
    }
    mouse.updated_at += kiloclocks * kiloclock;
}

void interrupt_and_schedule(event_from origin) {
    pic_raise_irq(irq_mouse);
    event_schedule(event_id::mouse, mouse.interrupt_period << mouse.rate_select, mouse_interrupt_event,
                   origin);
}

void write_port_c(uint16_t, uint8_t value) {
    if (value & ~mouse.port_c & port_c_latch) {
        update_motion();
        for (const unsigned axis : {0, 1})
            mouse.latched[axis] = std::clamp<int>(mouse.delivered[axis], INT8_MIN, INT8_MAX);
        mouse.delivered = {};
    }
    if ((mouse.port_c & ~value & port_c_interrupts_off) && !event_is_pending(event_id::mouse)) {
        interrupt_and_schedule(event_from::now);
    }
    mouse.port_c = value;
}

void write_mode(uint16_t port, uint8_t value) {
    uint8_t port_c = 0;
    if (value & mode_is_mode_word) {
        mouse.mode = value;
    } else {
        port_c = mouse.port_c;
        set_bits(port_c, bit(bit_field(value, 1, 3)), value & 1);
    }
    write_port_c(port, port_c);
}

uint8_t read_port_a(uint16_t) {
    if (!(mouse.mode & mode_a_input)) return mouse.port_a;
    update_motion();
    const mouse_axes& counters = mouse.port_c & port_c_latch ? mouse.latched : mouse.delivered;
    const int16_t count = counters[mouse.port_c & port_c_select_y ? 1 : 0];
    uint8_t value = mouse.buttons | bits_if(machine_config.MS_RAPID, mouse.rapid_toggle) | port_a_always_set;
    copy_bits(value, 0x0F, count >> (mouse.port_c & port_c_select_high ? 4 : 0));
    return value;
}

uint8_t read_port_b(uint16_t) {
    return mouse.mode & mode_b_input ? port_b_input : mouse.port_b;
}

uint8_t read_port_c(uint16_t) {
    uint8_t value = mouse.port_c;
    if (mouse.mode & mode_c_high_input) value &= ~port_c_selectors;
    if (mouse.mode & mode_c_low_input) {
        copy_bits(value, 0x0F,
                  port_c_normal_mode | bits_if(dip::v30_processor.is_off(), port_c_v30) |
                      bits_if(!dip::serial_clock_1.is_off(), bit(1)) |
                      bits_if(!dip::serial_clock_0.is_off(), bit(0)));
    }
    return value;
}

}  // namespace

void mouse_frame_sample() {
    mouse_sample sample = mousecap_read();
    if (machine_config.key_joystick == key_joystick_mode::mouse) {
        const mouse_sample keys = keystat_mouse_by_keys();
        sample.dx += keys.dx;
        sample.dy += keys.dy;
        sample.buttons &= keys.buttons;
    }
    for (const unsigned axis : {0, 1}) mouse.delivered[axis] += mouse.undelivered[axis];
    mouse.undelivered = mouse.sample = {sample.dx, sample.dy};
    mouse.buttons = sample.buttons;
    mouse.updated_at = cpu_clock_now();
}

void mouse_interrupt_event() {
    if (!(mouse.port_c & port_c_interrupts_off)) interrupt_and_schedule(event_from::previous_due);
}

void mouse_reset() {
    mouse = {};
    mouse.port_c = port_c_selectors | port_c_interrupts_off;
    mouse.mode = mode_is_mode_word | mode_a_input | mode_b_input | mode_c_low_input;
    mouse.interrupt_period = fastest_interrupt_period();
    mouse.kiloclocks_per_frame = kiloclocks_per_frame();
    mouse.latched = {-1, -1};
}

void mouse_bind() {
    ioport_attach_out(0x7FD9, [](uint16_t, uint8_t value) { mouse.port_a = value; });
    ioport_attach_out(0x7FDB, [](uint16_t, uint8_t value) { mouse.port_b = value; });
    ioport_attach_out(0x7FDD, write_port_c);
    ioport_attach_out(0x7FDF, write_mode);
    ioport_attach_out(0xBFDB, [](uint16_t, uint8_t value) { mouse.rate_select = value & slowest_rate; });
    ioport_attach_in(0x7FD9, read_port_a);
    ioport_attach_in(0x7FDB, read_port_b);
    ioport_attach_in(0x7FDD, read_port_c);
}

bool mouse_state_is_valid() {
    return mouse.interrupt_period == fastest_interrupt_period() &&
           mouse.kiloclocks_per_frame == kiloclocks_per_frame() && mouse.rate_select <= slowest_rate;
}
