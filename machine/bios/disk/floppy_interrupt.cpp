// The floppy controller's interrupts, which leave its results in the work area, and the wait for them.
#include "machine/bios/disk/disk.h"
#include "machine/bios/service.h"
#include "machine/core/pic.h"
#include "storage/floppy/fdc.h"
#include "storage/floppy/seek_sound.h"

using namespace work_area;

namespace {

constexpr uint16_t status_port_1m = 0x90;
constexpr uint16_t status_port_640k = 0xC8;
constexpr uint16_t data_port_offset = 2;
constexpr uint8_t sense_interrupt_status = 0x08;
constexpr uint8_t result_phase = fdc_request | fdc_to_host | fdc_busy;

constexpr unsigned result_room = 8;
constexpr unsigned seek_result_room = 2;
constexpr int32_t poll_clocks = 1000;

// The flag that says "this drive has interrupted".
struct interrupt_flag {
    guest_byte byte;
    uint32_t mask;
};

interrupt_flag flag_of(bool on_1m_interface, unsigned drive) {
    if (on_1m_interface) return {floppy_interrupts_1m, bit(drive)};
    return {floppy_interrupts_640k, bit(4 + drive)};
}

interrupt_flag present_flag() {
    return flag_of(fdc.uses_1m_ports(), fdc.drive);
}

struct result_place {
    guest_byte first;
    unsigned room;
};

result_place place_of(bool on_1m_interface, uint8_t st0) {
    const unsigned drive = st0 % floppy_drive_count;
    if (on_1m_interface) return {floppy_results_1m[drive * result_room], result_room};
    if (st0 & (fdc_result::invalid_command | fdc_result::seek_end))
        return {floppy_seeks_640k[drive * seek_result_room], seek_result_room};
    return {floppy_results_640k, result_room - 1};
}

// An interface that is switched off reads FFh, which would pass for results without end.
bool has_result(uint16_t status_port) {
    const uint8_t status = ioport_in8(status_port);
    return status != open_bus && (status & result_phase) == result_phase;
}

// Stores the results of the command that has ended or, when there is none, of one drive that has something
// to tell. False when nothing is left.
bool collect_result(bool on_1m_interface) {
    const uint16_t status_port = on_1m_interface ? status_port_1m : status_port_640k;
    const uint16_t data_port = status_port + data_port_offset;
    if (const uint8_t status = ioport_in8(status_port); !(status & fdc_busy)) {
        if ((status & (fdc_request | fdc_to_host)) != fdc_request) return false;
        ioport_out8(data_port, sense_interrupt_status);
    }
    if (!has_result(status_port)) return false;
    const uint8_t st0 = ioport_in8(data_port);
    if (st0 == fdc_result::invalid_command) return false;

    const auto [place, room] = place_of(on_1m_interface, st0);
    place = st0;
    for (unsigned index = 1; has_result(status_port); ++index) {
        const uint8_t value = ioport_in8(data_port);
        if (index < room) place[index] = value;
    }
    const auto [flags, mask] = flag_of(on_1m_interface, st0 % floppy_drive_count);
    flags.set(mask);
    return true;
}

void serve_interrupt(bool on_1m_interface) {
    ioport_out8(port::pic_slave, pic_end_of_interrupt);
    if (pic.slave.isr == 0) ioport_out8(port::pic_master, pic_end_of_interrupt);
    while (collect_result(on_1m_interface)) continue;
}

// True at its last step.
bool count_down(guest_byte counter) {
    if (counter == 0) return false;
    counter = counter - 1;
    return counter == 0;
}

}  // namespace

void fdbios_irq_1m() {
    serve_interrupt(true);
    if (processor.has(floppy_motor_stops) && count_down(motor_countdown_1m)) motors_stopped_1m.set(drives_1m);
}

void fdbios_irq_640k() {
    serve_interrupt(false);
    count_down(motor_countdown_640k);
}

void fdbios_return_through_wait() {
    const auto [flags, mask] = present_flag();
    flags.clear(mask);
    guest::ip += bios_rom::floppy_wait_trap - (bios_rom::disk_trap + 1);
}

void fdbios_wait() {
    if (seeksnd_head_is_busy()) return wait_in_trap();
    const auto [flags, mask] = present_flag();
    if (flags.has(mask)) return flags.clear(mask);
    cpu_clocks_left -= poll_clocks;
    repeat_trap();
}
