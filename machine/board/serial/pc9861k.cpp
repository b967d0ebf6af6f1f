/*
 * Runs two serial channels on the shared uart routines and gives them their ports, speeds and
 * interrupt lines. A port access goes through opened(), which connects the link and, if the
 * channel's event is not pending, reads the switches and schedules that event. From then on the
 * event reschedules itself after a character time and steps the uart. pc9861k_reset copies the
 * enabled flag from the settings and pc9861k_bind obeys it, so the reset has to come first.
 */
#include "machine/board/serial/pc9861k.h"

#include <algorithm>

#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"

pc9861k_state pc9861k;
constinit std::array<comm_link, 2> pc9861k_links{comm_link(port_slot::com2), comm_link(port_slot::com3)};

namespace {

constexpr unsigned default_half_bits = 20;
constexpr unsigned fewest_half_bits = 12;
constexpr uint8_t switch_asynchronous = 0x02;

constexpr struct channel_wiring {
    uint16_t line_port;
    uint16_t data_port;
    uint16_t control_port;
    unsigned speed_switch;  // its index in `pc9861_s`
    event_id event;
    event_callback callback;
} wiring[] = {
    {0xB0, 0xB1, 0xB3, 0, event_id::pc9861k_channel1, pc9861k_channel1_event},
    {0xB2, 0xB9, 0xBB, 2, event_id::pc9861k_channel2, pc9861k_channel2_event},
};
constexpr unsigned irq_switch = 1;

// The same switch setting is sixteen times as fast in the synchronous modes.
int speed_bias(uint8_t speed_switch) {
    return speed_switch & switch_asynchronous ? -3 : 1;
}

// The result refers to the live registers but copies the interrupt number, so opened() must have
// read the switches before this is built.
uart_channel uart_of(unsigned number) {
    pc9861k_channel& channel = pc9861k.channel[number];
    return {pc9861k_links[number],    channel.status,  channel.received,
            channel.transmit_pending, channel.enables, channel.irq};
}

// Multiplies in 64 bits, since 20 half bits at 250 MHz already overflow 32. At 9600 baud those 20
// take cpu_clock_hz / 960 clocks. The baud must not be zero.
uint32_t character_clocks(unsigned half_bits, uint32_t baud) {
    return uint64_t{half_bits} * pccore_config.cpu_clock_hz / (2 * baud);
}

void schedule_character(unsigned number, event_from origin) {
    event_schedule(wiring[number].event, pc9861k.channel[number].character_clocks, wiring[number].callback,
                   origin);
}

// The first access connects a channel, reads its switches and starts its clock.
pc9861k_channel& opened(unsigned number) {
    pc9861k_channel& channel = pc9861k.channel[number];
    // Comes before the test because releasing the ports leaves the event pending, and the link
    // must then be opened again.
    pc9861k_links[number].open();
    if (event_is_pending(wiring[number].event)) return channel;

    channel.speed_switch = machine_config.pc9861_s[wiring[number].speed_switch];
    channel.baud = pc9861k_speeds[pc9861k_speed_index(channel.speed_switch)];
    const uint8_t irq_bits = machine_config.pc9861_s[irq_switch] >> 2 * number;
    // The two bits trade places: 01b gives 2 and so IRQ 6, 10b gives 1 and so IRQ 5.
    channel.irq_select = 2 * bit_is_set(irq_bits, 0) + bit_is_set(irq_bits, 1);
    channel.irq = pc9861k_irqs[channel.irq_select];
    channel.character_clocks = character_clocks(default_half_bits, channel.baud);
    schedule_character(number, event_from::now);
    return channel;
}

void write_control(pc9861k_channel& channel, uint8_t value) {
    if (channel.sequence.accept(value) != uart_word::mode) return;
    const unsigned half_bits = value & uart_mode_divider ? uart_half_bits(value) : default_half_bits;
    // The event already pending keeps its old time; the new length counts from the next
    // scheduling.
    channel.character_clocks = character_clocks(half_bits, channel.baud);
}

uart_channel opened_uart(unsigned number) {
    opened(number);
    return uart_of(number);
}

template <unsigned N>
void bind_channel() {
    const channel_wiring& ports = wiring[N];
    ioport_attach_out(ports.line_port, [](uint16_t, uint8_t value) { opened(N).enables = value; });
    ioport_attach_out(ports.data_port,
                      [](uint16_t, uint8_t value) { uart_write_data(opened_uart(N), value); });
    ioport_attach_out(ports.control_port, [](uint16_t, uint8_t value) { write_control(opened(N), value); });
    ioport_attach_in(ports.line_port,
                     [](uint16_t) -> uint8_t { return opened(N).irq_select | pc9861k_links[N].status(); });
    ioport_attach_in(ports.data_port, [](uint16_t) { return uart_read_data(opened_uart(N)); });
    ioport_attach_in(ports.control_port, [](uint16_t) { return uart_read_status(opened_uart(N)); });
}

void character_time_passed(unsigned number) {
    // Counting from the previous due time stops lateness from adding up: a callback 30 clocks late
    // has its next 1000-clock character due in 970.
    schedule_character(number, event_from::previous_due);
    uart_step(uart_of(number));
}

}  // namespace

unsigned pc9861k_speed_index(uint8_t speed_switch) {
    // Bits 2-5 count inverted. Switch 22h holds 8, so the setting is 7 and the index 7 - 3 = 4,
    // 1200 baud; 20h gives 7 + 1 = 8, 19200 baud.
    const int setting = static_cast<int>(bit_field(~speed_switch, 2, 4));
    return std::clamp<int>(setting + speed_bias(speed_switch), 0, pc9861k_speeds.size() - 1);
}

uint8_t pc9861k_switch_for_speed(uint8_t speed_switch, unsigned speed_index) {
    // Undoes the bias, so index 4 with mode 2 gives 7, inverted 8, and the switch 22h. Index 0 in
    // a synchronous mode would need -1 and settles for 0, which selects 150 baud.
    const int setting = std::max(static_cast<int>(speed_index) - speed_bias(speed_switch), 0);
    return bit_field(~setting, 0, 4) << 2 | (speed_switch & pc9861k_switch_mode);
}

void pc9861k_channel1_event() {
    character_time_passed(0);
}

void pc9861k_channel2_event() {
    character_time_passed(1);
}

void pc9861k_reset_ports() {
    for (comm_link& link : pc9861k_links) link.message(comm_message::reset);
}

void pc9861k_release_ports() {
    for (comm_link& link : pc9861k_links) link.release();
}

void pc9861k_reset() {
    pc9861k_release_ports();
    pc9861k_channel idle{};
    idle.status = uart_transmitter_ready | uart_transmitter_empty;
    idle.received = 0xFF;
    idle.enables = 0x07;
    idle.transmit_pending = 1;
    // Until opened() replaces them, the speed and time must still pass pc9861k_state_is_valid,
    // which also checks channels that were not opened.
    idle.baud = 2400;
    idle.character_clocks = 0x400000;
    pc9861k = {{idle, idle}, machine_config.pc9861_e};
}

void pc9861k_bind() {
    if (!pc9861k.enabled) return;
    bind_channel<0>();
    bind_channel<1>();
}

bool pc9861k_state_is_valid() {
    return std::ranges::all_of(pc9861k.channel, [](const pc9861k_channel& channel) {
        // The speed is looked up first because character_clocks divides by it.
        return std::ranges::count(pc9861k_speeds, channel.baud) && channel.irq < irq_count &&
               channel.character_clocks >= character_clocks(fewest_half_bits, channel.baud);
    });
}
