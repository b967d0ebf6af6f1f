// The ports of the two floppy interfaces. They share one controller, and only the selected one answers.
#include "machine/core/ioport.h"
#include "storage/floppy/fdc.h"

namespace {

constexpr uint8_t ports_1m = 0x90;
constexpr uint8_t ports_640k = 0xC8;
// Clearing bits 1 and 2 lets one base stand for four ports: 0x90, 0x92, 0x94 and 0x96, or 0xC8,
// 0xCA, 0xCC and 0xCE.
constexpr uint8_t interface_port_mask = 0xF9;
constexpr uint8_t mode_port = 0xBE;
constexpr uint16_t mode_144_port = 0x4BE;

bool is_1m_port(uint16_t port) {
    return (port & interface_port_mask) == ports_1m;
}

// A port that is not a 1M one counts as a 640K one, so this holds only for ports that fdc_bind
// attached to the two bases.
bool is_selected(uint16_t port) {
    return is_1m_port(port) == fdc.uses_1m_ports();
}

// The request flag alone means that the controller wants a byte from the CPU; both flags mean that
// it has one to give. Zero or the direction flag alone allows no transfer, so a write is dropped
// and a read gets the latch.
uint8_t data_direction() {
    return fdc.main_status & (fdc_request | fdc_to_host);
}

uint8_t read_status_port(uint16_t port) {
    return is_selected(port) ? fdc.main_status : open_bus;
}

void write_data_port(uint16_t port, uint8_t value) {
    if (is_selected(port) && data_direction() == fdc_request) fdc_write_data(value);
}

uint8_t read_data_port(uint16_t port) {
    if (!is_selected(port)) return open_bus;
    return data_direction() == (fdc_request | fdc_to_host) ? fdc_read_data() : fdc.data_latch;
}

void write_control_port(uint16_t port, uint8_t value) {
    if (is_selected(port)) fdc_write_control(value);
}

uint8_t read_switch_port(uint16_t port) {
    constexpr uint8_t switches_1m = 0x40;
    constexpr uint8_t switches_640k = 0x70;
    if (!is_selected(port)) return open_bus;
    return is_1m_port(port) ? switches_1m : switches_640k;
}

void write_mode_port(uint16_t, uint8_t value) {
    fdc.set_interface(value);
}

uint8_t read_mode_port(uint16_t) {
    constexpr uint8_t always_set = 0x08;
    return (fdc.port_be & (fdc_ports_1m | fdc_drives_2hd)) | always_set;
}

// The drive comes from bits 5 and 6 of the value last written to the port, so a read reports on
// the drive that the last write named.
uint8_t& selected_144_mode() {
    return fdc.mode_144[bit_field(fdc.port_4be, 5, 2)];
}

void write_144_port(uint16_t, uint8_t value) {
    // Stored first, because selected_144_mode takes the drive from it. A value of 0x51 sets the
    // mode of drive 2 to 1; 0x40, with bit 4 clear, only selects drive 2 for the next read.
    fdc.port_4be = value;
    if (bit_is_set(value, 4)) selected_144_mode() = bit_is_set(value, 0);
}

uint8_t read_144_port(uint16_t) {
    constexpr uint8_t always_set = 0xF0;
    return selected_144_mode() | always_set;
}

}  // namespace

void fdc_bind() {
    for (const uint8_t base : {ports_1m, ports_640k}) {
        // The four slots follow bits 1 and 2 of the port, so at 0x90 the data port is 0x92 and the
        // control port 0x94.
        ioport_attach_out_all(base, interface_port_mask,
                              {nullptr, write_data_port, write_control_port, nullptr});
        ioport_attach_in_all(base, interface_port_mask,
                             {read_status_port, read_data_port, read_switch_port, nullptr});
    }
    if (fdc.has_144_port) {
        ioport_attach_out(mode_144_port, write_144_port);
        ioport_attach_in(mode_144_port, read_144_port);
    }
    ioport_attach_out_lowdecode(mode_port, 0xFF, {write_mode_port});
    ioport_attach_in_lowdecode(mode_port, 0xFF, {read_mode_port});
}
