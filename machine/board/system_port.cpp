/*
 * Presents the DIP switches, modem lines and calendar output as input ports, and keeps port C in
 * sysport_c. Port C also holds the serial interrupt enables and the buzzer switch, so its writes
 * reach into rs232c and the buzzer.
 */
#include "machine/board/system_port.h"

#include "machine/board/serial/rs232c.h"
#include "machine/board/upd4990.h"
#include "machine/core/ioport.h"
#include "machine/core/settings.h"
#include "machine/core/wiring.h"

uint8_t sysport_c;

namespace {

constexpr uint8_t port_b_24khz_display = 0x08;
constexpr uint8_t port_c_after_reset = 0xF9;
constexpr uint8_t last_bit_command = 0x0F;

uint8_t read_port_a(uint16_t) {
    return machine_config.DIPswtch[1];
}

uint8_t read_port_b(uint16_t) {
    return rs232c_link.status() | bits_if(!dip::standard_display.is_off(), port_b_24khz_display) |
           upd4990.data_out;
}

uint8_t read_port_c(uint16_t) {
    return sysport_c;
}

void write_port_c(uint16_t, uint8_t value) {
    // Changing the enable in either direction leaves a transmit interrupt owed, which rs232c_step
    // raises once the bit is set.
    if ((sysport_c ^ value) & uart_transmit_interrupt) rs232c.transmit_pending = 1;
    sysport_c = value;
    buzzer_port_onoff();
}

void write_bit_command(uint16_t, uint8_t value) {
    if (value > last_bit_command) return;
    // 05h names bit 2 and sets it, giving mask 04h; 04h clears the same bit.
    const uint8_t mask = bit(value >> 1);
    set_bits(sysport_c, mask, value & 1);
    // Applies even if the bit already had this value, unlike a write to the whole port.
    if (mask == uart_transmit_interrupt) rs232c.transmit_pending = 1;
    if (mask == sysport_c_beep_off) buzzer_port_onoff();
}

}  // namespace

void system_port_reset() {
    sysport_c = port_c_after_reset;
    buzzer_port_onoff();
}

void system_port_bind() {
    ioport_attach_out_lowdecode(0x31, every_second_port, {nullptr, nullptr, write_port_c, write_bit_command});
    ioport_attach_in_lowdecode(0x31, every_second_port, {read_port_a, read_port_b, read_port_c, nullptr});
}
