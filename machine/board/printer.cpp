#include "machine/board/printer.h"

#include "cpu/cpu.h"
#include "machine/core/comm_port.h"
#include "machine/core/ioport.h"
#include "machine/core/settings.h"

namespace {

constexpr uint8_t status_v30 = 0x02;
constexpr uint8_t status_ready = 0x04;
constexpr uint8_t status_basic_graphics = 0x08;
constexpr uint8_t status_no_plasma_display = 0x10;
constexpr uint8_t status_always_set = 0x80;

constinit comm_link printer_link{port_slot::printer};

void write_data(uint16_t, uint8_t value) {
    printer_link.write(value);
}

uint8_t read_status(uint16_t) {
    const bool is_v30 = pccore_config.is_epson() ? dip::v30_processor.is_off() : cpu_type & cpu_type_v30;
    return status_always_set | status_ready | pccore_config.clock_select | bits_if(is_v30, status_v30) |
           bits_if(dip::basic_graphics.is_off(), status_basic_graphics) |
           bits_if(dip::no_plasma_display.is_off(), status_no_plasma_display);
}

}  // namespace

void printer_reset() {
    printer_link.release();
}

void printer_bind() {
    ioport_attach_out_lowdecode(0x40, every_second_port, {write_data, nullptr, nullptr, nullptr});
    ioport_attach_in_lowdecode(0x40, every_second_port, {nullptr, read_status, nullptr, nullptr});
}
