#include "machine/board/pit.h"

#include <algorithm>

#include "machine/board/serial/rs232c.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "machine/core/wiring.h"

pit_state pit;

namespace {

constexpr uint8_t control_word_bits = 0x3F;
constexpr uint8_t control_awaiting_count = 0x40;
constexpr uint8_t control_square_wave = 0x02;  // of a periodic counter: mode 3 rather than 2

enum access_mode { access_latch, access_low, access_high, access_both };

constexpr uint8_t flag_read_high_next = 0x01;
constexpr uint8_t flag_write_high_next = 0x02;
constexpr uint8_t flag_latch_half_read = 0x04;
constexpr uint8_t flag_status_latched = 0x08;
constexpr uint8_t flag_count_latched = 0x10;
constexpr uint8_t flag_armed = 0x20;  // the event will act when it falls due
constexpr uint8_t flags_kept_by_control = 0xE0;

constexpr unsigned select_read_back = 3;
constexpr uint8_t read_back_no_status = 0x10;
constexpr uint8_t read_back_no_count = 0x20;

// A count too small for its counter runs as the largest.
constexpr uint32_t full_count = 0x10000;
constexpr uint16_t least_system_count = 9;
constexpr uint16_t least_beep_count = 3;
constexpr uint16_t least_rs232c_count = 2;

constexpr int64_t shortest_beep_event = 0x100000;

pit_counter& system_timer = pit[pit_system];
pit_counter& beep_timer = pit[pit_beep];
pit_counter& rs232c_timer = pit[pit_rs232c];

access_mode access_of(uint8_t control) {
    return static_cast<access_mode>(bit_field(control, 4, 2));
}

int64_t clocks_of(uint32_t counts) {
    return int64_t{counts} * pccore_config.clock_multiple;
}

int64_t period_of(const pit_counter& counter, uint16_t least_count) {
    return clocks_of(counter.count < least_count ? full_count : counter.count);
}

// Outside the periodic modes a counter just wraps round.
int64_t next_period_of(const pit_counter& counter, uint16_t least_count) {
    return counter.is_periodic() ? period_of(counter, least_count) : clocks_of(full_count);
}

// Whether the output acts this time round. A periodic counter stays armed.
bool take_armed(pit_counter& counter) {
    const bool armed = counter.flags & flag_armed;
    set_bits(counter.flags, flag_armed, counter.is_periodic());
    return armed;
}

uint32_t counts_until(event_id id) {
    return std::max(event_clocks_until(id), 0) / pccore_config.clock_multiple;
}

uint16_t running_beep_count() {
    const uint32_t counts = counts_until(event_id::beep);
    return beep_timer.count >= least_beep_count ? counts % beep_timer.count : counts;
}

bool is_square_wave(const pit_counter& counter) {
    return counter.is_periodic() && (counter.control & control_square_wave);
}

uint16_t pit_current_count(const pit_counter& counter) {
    switch (counter.index) {
    case pit_system: return counts_until(event_id::system_timer);
    case pit_beep:
        if (is_square_wave(counter)) return counter.count & ~1;
        return counter.is_periodic() ? counter.count : running_beep_count();
    case pit_rs232c: return counts_until(event_id::rs232c);
    case pit_musicgen: return musicgen_timer_count();
    default: return 0;
    }
}

void pit_counter_latch(pit_counter& counter, uint8_t command) {
    if (!(command & read_back_no_status)) {
        counter.latched_status = counter.control;
        counter.flags |= flag_status_latched;
    }
    if (!(command & read_back_no_count)) {
        copy_bits(counter.flags, flag_count_latched | flag_latch_half_read, flag_count_latched);
        const bool from_event = !is_pc9821 && counter.index == pit_beep && is_square_wave(counter);
        counter.latched_count = from_event ? running_beep_count() : pit_current_count(counter);
    }
}

// ---- Ports

void write_system_count(uint16_t, uint8_t value) {
    if (!pit_counter_write(system_timer, value)) return;
    pic_clear_irq(irq_timer);
    system_timer.flags |= flag_armed;
    event_schedule(event_id::system_timer, period_of(system_timer, least_system_count), pit_system_event,
                   event_from::now);
}

void write_beep_count(uint16_t, uint8_t value) {
    if (!pit_counter_write(beep_timer, value)) return;
    event_schedule(event_id::beep, period_of(beep_timer, least_beep_count), pit_beep_event, event_from::now);
    buzzer_pit_onoff(true);
    if (!beep_timer.is_one_shot()) buzzer_set_pitch(beep_timer.count);
}

void write_rs232c_count(uint16_t, uint8_t value) {
    if (!pit_counter_write(rs232c_timer, value)) return;
    rs232c_timer.flags |= flag_armed;
    rs232c_link.open();
    event_schedule(event_id::rs232c, period_of(rs232c_timer, least_rs232c_count) * rs232c.clock_factor,
                   pit_rs232c_event, event_from::now);
}

void read_back(uint8_t command) {
    for (const pit_index index : {pit_system, pit_beep, pit_rs232c}) {
        if (bit_is_set(command, index + 1)) pit_counter_latch(pit[index], command);
    }
}

void write_control(uint16_t, uint8_t value) {
    const unsigned selected = bit_field(value, 6, 2);
    if (selected == select_read_back) {
        if constexpr (is_pc9821) read_back(value);
        return;
    }
    pit_counter_control(pit[selected], value);
    if (selected == pit_system) {
        pic_clear_irq(irq_timer);
        if (access_of(value) != access_latch) system_timer.flags |= flag_armed;
    } else if (selected == pit_beep) {
        buzzer_set_mode();
    }
}

uint8_t read_count(uint16_t port) {
    return pit_counter_read(pit[bit_field(port, 1, 2)]);
}

}  // namespace

void pit_counter_control(pit_counter& counter, uint8_t value) {
    if (access_of(value) == access_latch) return pit_counter_latch(counter, read_back_no_status);
    counter.flags &= flags_kept_by_control;
    counter.control = (value & control_word_bits) | control_awaiting_count;
}

bool pit_counter_write(pit_counter& counter, uint8_t value) {
    switch (access_of(counter.control)) {
    case access_low: counter.count = value; break;
    case access_high: counter.count = make_word(0, value); break;
    case access_both:
        set_byte(counter.count, counter.flags & flag_write_high_next ? 1 : 0, value);
        counter.flags ^= flag_write_high_next;
        if (counter.flags & flag_write_high_next) return false;
        break;
    case access_latch: break;
    }
    counter.control &= ~control_awaiting_count;
    return !(counter.is_gate_triggered() && (counter.flags & flag_armed));
}

uint8_t pit_counter_read(pit_counter& counter) {
    if (counter.flags & flag_status_latched) {
        counter.flags &= ~flag_status_latched;
        return counter.latched_status;
    }
    const access_mode access = access_of(counter.control);
    const bool latched = counter.flags & (flag_count_latched | flag_latch_half_read);
    const uint16_t count = latched ? counter.latched_count : pit_current_count(counter);
    counter.flags &= ~flag_count_latched;
    if (access != access_both) return byte_at(count, access == access_high);

    if (latched) counter.flags ^= flag_latch_half_read;
    counter.flags ^= flag_read_high_next;
    return counter.flags & flag_read_high_next ? low_byte(count) : high_byte(count);
}

std::optional<int32_t> pit_irq0_pulse_clocks() {
    if (!system_timer.is_periodic()) return {};
    return period_of(system_timer, least_system_count) / 4;
}

void pit_system_event() {
    if (take_armed(system_timer)) pic_raise_irq(irq_timer);
    event_schedule(event_id::system_timer, next_period_of(system_timer, least_system_count), pit_system_event,
                   event_from::previous_due);
}

void pit_beep_event() {
    if (beep_timer.is_one_shot()) buzzer_pit_onoff(false);
    if (!beep_timer.is_gate_triggered()) return;
    // From here on the event only serves count reads, so several periods make one.
    int64_t period = period_of(beep_timer, least_beep_count);
    while (period < shortest_beep_event) period *= 2;
    event_schedule(event_id::beep, period, pit_beep_event, event_from::previous_due);
}

void pit_rs232c_event() {
    if (take_armed(rs232c_timer)) rs232c_step();
    event_schedule(event_id::rs232c, next_period_of(rs232c_timer, least_rs232c_count) * rs232c.clock_factor,
                   pit_rs232c_event, event_from::previous_due);
}

void pit_reset() {
    constexpr uint8_t mode3_low_byte = 0x16;
    constexpr uint8_t mode3_both_bytes = 0x36;
    const uint16_t count_for_2khz = pccore_config.is_8mhz_family() ? 998 : 1229;
    pit = {{
        {mode3_low_byte, pit_system, flag_armed, 0, 0, 0},
        {0, pit_beep, 0, 0, count_for_2khz, 0},
        {mode3_both_bytes, pit_rs232c, 0, 0, 0, 0},
        {mode3_both_bytes, pit_musicgen, 0, 0, 0, 0},
        {mode3_both_bytes, pit_amd98, 0, 0, 0, 0},
    }};
    event_schedule(event_id::system_timer, clocks_of(full_count), pit_system_event, event_from::now);
    buzzer_pit_onoff(true);
    buzzer_set_pitch(beep_timer.count);
}

void pit_bind() {
    const std::initializer_list<io_out_handler> writers{write_system_count, write_beep_count,
                                                        write_rs232c_count, write_control};
    ioport_attach_out_lowdecode(0x71, every_second_port, writers);
    ioport_attach_in_lowdecode(0x71, every_second_port, {read_count, read_count, read_count, nullptr});
    constexpr uint16_t second_ports = 0x3FD9;
    for (uint16_t port = second_ports; const io_out_handler writer : writers) {
        ioport_attach_out(port, writer);
        if (writer != write_control) ioport_attach_in(port, read_count);
        port += 2;
    }
}

bool pit_state_is_valid() {
    for (size_t index = 0; index < pit.size(); ++index) {
        if (pit[index].index != index) return false;
    }
    return true;
}
