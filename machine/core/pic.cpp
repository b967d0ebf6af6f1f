/*
 * Keeps two interrupt controllers as shared state that devices, guest port writes and the
 * dispatcher work on. Devices set or withdraw request bits, and the guest programs masks and
 * priorities through `write_command` and `write_data`. Neither delivers an interrupt on the spot:
 * `pic_dispatch`, run between slices, weighs requests against masks and levels in service and
 * hands the processor at most one vector. Port writes that may let a waiting request through
 * therefore end the slice.
 */
#include "machine/core/pic.h"

#include <bit>

#include "cpu/cpu.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/wiring.h"

pic_state pic;

namespace {

constexpr unsigned levels = 8;

// Indexes into `icw`, and the values of `init_step`. ICW1 arrives as a command, which leaves 0
// free to mean that no ICW is expected.
enum { icw1, icw_vector_base, icw_cascade, icw4 };
constexpr uint8_t icw1_wants_icw4 = 0x01;
constexpr uint8_t vector_base_mask = 0xF8;

// A command is ICW1, OCW3 or, with neither bit, OCW2.
constexpr uint8_t command_is_icw1 = 0x10;
constexpr uint8_t command_is_ocw3 = 0x08;

constexpr uint8_t ocw2_rotate = 0x80;
constexpr uint8_t ocw2_names_level = 0x40;
constexpr uint8_t ocw2_end_of_interrupt = 0x20;

constexpr uint8_t ocw3_sets_special_mask = 0x40;
constexpr uint8_t ocw3_special_mask = 0x20;
constexpr uint8_t ocw3_sets_read_choice = 0x02;
constexpr uint8_t ocw3_read_isr = 0x01;

pic_unit& unit_of_line(unsigned line) {
    return line & levels ? pic.slave : pic.master;
}

pic_unit& unit_of_port(uint16_t port) {
    constexpr uint16_t slave_ports = 0x08;
    return port & slave_ports ? pic.slave : pic.master;
}

// The level of highest priority among `lines`, which must not be empty.
unsigned first_level(const pic_unit& unit, uint8_t lines) {
    // Rotation brings level `priority_base` to bit 0, so the trailing zeros count in priority
    // order. With base 3 and levels 0 and 2 set, 05h becomes A0h: five zeros, and (5 + 3) % 8 is
    // level 0. An empty set would count 8 and name the base level.
    return (std::countr_zero(std::rotr(lines, unit.priority_base)) + unit.priority_base) % levels;
}

// Levels in service take part, and so hold back those below them, except in special mask mode.
unsigned winning_level(const pic_unit& unit, uint8_t requests) {
    return first_level(unit, unit.ocw3 & ocw3_special_mask ? requests : requests | unit.isr);
}

void put_in_service(pic_unit& unit, uint8_t line_bit) {
    unit.isr |= line_bit;
    unit.irr &= ~line_bit;
}

void deliver(pic_unit& unit, unsigned level) {
    put_in_service(unit, bit(level));
    cpu_interrupt_request((unit.icw[icw_vector_base] & vector_base_mask) | level);
}

void write_ocw2(pic_unit& unit, uint8_t value) {
    // Without a named level the command means the highest one in service, and `first_level` cannot
    // take an empty set.
    if (!(value & ocw2_names_level) && unit.isr == 0) return;
    const unsigned level = value & ocw2_names_level ? value % levels : first_level(unit, unit.isr);
    // The level just handled becomes the lowest: A0h with level 2 in service moves the base to 3.
    if (value & ocw2_rotate) unit.priority_base = (level + 1) % levels;
    if (value & ocw2_end_of_interrupt) unit.isr &= ~bit(level);
    event_end_slice();
}

void write_ocw3(pic_unit& unit, uint8_t value) {
    // A choice changes only if its enabling bit comes along: 0Bh selects in-service reads and
    // leaves special mask mode as it was.
    const uint8_t kept = bits_if(!(value & ocw3_sets_read_choice), ocw3_read_isr) |
                         bits_if(!(value & ocw3_sets_special_mask), ocw3_special_mask);
    copy_bits(unit.ocw3, ~kept, value);
}

void write_command(uint16_t port, uint8_t value) {
    pic_unit& unit = unit_of_port(port);
    unit.init_step = 0;
    if (value & command_is_icw1) {
        unit.icw[icw1] = value;
        unit.imr = unit.irr = unit.ocw3 = unit.priority_base = 0;
        unit.init_step = icw_vector_base;
    } else if (value & command_is_ocw3) {
        write_ocw3(unit, value);
    } else {
        write_ocw2(unit, value);
    }
}

void write_data(uint16_t port, uint8_t value) {
    pic_unit& unit = unit_of_port(port);
    if (unit.init_step != 0) {
        unit.icw[unit.init_step++] = value;
        // After an ICW1 of 11h, three writes fill indexes 1 to 3 and the next one is a mask; after
        // 10h, two writes do.
        if (unit.init_step > (unit.icw[icw1] & icw1_wants_icw4 ? icw4 : icw_cascade)) unit.init_step = 0;
        event_end_slice();
        return;
    }
    // Lines requested, masked until now and open in the new mask, so this must come before `imr`
    // is overwritten.
    const bool uncovers_request = unit.irr & unit.imr & ~value;
    unit.imr = value;
    if (uncovers_request && cpu_interrupts_enabled()) event_end_slice();
}

uint8_t read_status(uint16_t port) {
    const pic_unit& unit = unit_of_port(port);
    return unit.ocw3 & ocw3_read_isr ? unit.isr : unit.irr;
}

uint8_t read_mask(uint16_t port) {
    return unit_of_port(port).imr;
}

}  // namespace

void pic_dispatch() {
    if (!cpu_interrupts_enabled()) return;
    auto& [master, slave] = pic;
    const uint8_t slave_requests = slave.unmasked_requests();
    const uint8_t slave_line = bit(slave.icw[icw_cascade] % levels);
    // Slave requests are joined in here and not stored in `master.irr`, so masking or clearing
    // them at the slave withdraws them here too.
    const uint8_t requests = (master.irr | bits_if(slave_requests, slave_line)) & ~master.imr;
    if (requests == 0) return;

    const unsigned level = winning_level(master, requests);
    if (bit_is_set(master.icw[icw_cascade], level)) {
        if (slave_requests == 0) return;
        const unsigned slave_level = winning_level(slave, slave_requests);
        // The slave's own in-service bits decide, not the master's: a higher slave level may
        // interrupt a slave handler while the master's cascade line is still in service.
        if (bit_is_set(slave.isr, slave_level)) return;
        put_in_service(master, slave_line);
        deliver(slave, slave_level);
    } else if (!bit_is_set(master.isr, level)) {
        if (level == irq_timer) event_cancel(event_id::irq0_pulse);
        deliver(master, level);
    }
}

void pic_raise_irq(unsigned line) {
    unit_of_line(line).irr |= bit(line % levels);

    // The timer's output is a pulse: a request that is masked does not wait for ever.
    if (line == irq_timer && bit_is_set(pic.master.imr, irq_timer)) {
        if (const auto clocks = pit_irq0_pulse_clocks()) {
            event_schedule(event_id::irq0_pulse, *clocks, pic_event_pulse_end, event_from::now);
        }
    }
    // A retrace that finds its handler still running is put off until the next one.
    if (line == irq_retrace && bit_is_set(pic.master.isr, irq_retrace)) {
        pic_clear_irq(irq_retrace);
        gdc_arm_retrace_interrupt();
    }
}

void pic_clear_irq(unsigned line) {
    unit_of_line(line).irr &= ~bit(line % levels);
}

void pic_event_pulse_end() {
    // The guest may have unmasked the timer since the event was scheduled; its request then stays
    // for `pic_dispatch`.
    if (bit_is_set(pic.master.imr, irq_timer)) pic_clear_irq(irq_timer);
}

void pic_reset_state() {
    pic = {};
    pic.master.icw = pic_master_setting.icw;
    pic.master.imr = pic_master_setting.imr;
    pic.slave.icw = pic_slave_setting.icw;
    pic.slave.imr = pic_slave_setting.imr;
}

void pic_bind() {
    ioport_attach_out_lowdecode(0x00, every_second_port, {write_command, write_data, nullptr, nullptr});
    ioport_attach_in_lowdecode(0x00, every_second_port, {read_status, read_mask, nullptr, nullptr});
}

bool pic_state_is_valid() {
    // `init_step` indexes the four ICWs on the next data write, and `priority_base` must be a
    // level, so a restored state has to keep both in range.
    const auto is_valid = [](const pic_unit& unit) {
        return unit.init_step <= icw4 && unit.priority_base < levels;
    };
    return is_valid(pic.master) && is_valid(pic.slave);
}
