/*
 * Decodes the guest's accesses to a chip's four ports and spreads each register write over the
 * generators, the timers and the shadow. An opn_wiring says which parts the board has, and
 * opn_shadow.extension_on can switch some of them off while the machine runs. A write to an
 * address port latches a register number that later data writes and reads go by, so the address
 * must come first. The Spark board's second chip shares the latching in write_port but has
 * narrower register writers and its own readers.
 */
#include "audio/boards/opn_ports.h"

#include "audio/boards/joystick_port.h"
#include "audio/boards/opn_timer.h"
#include "audio/chips/drums.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opn_registers.h"
#include "audio/chips/opna_adpcm.h"
#include "audio/chips/ssg.h"
#include "audio/reglog.h"

namespace {

enum opn_port { address_port, data_port, extended_address_port, extended_data_port };

constexpr uint8_t opna_identity = 0x01;

// Bits 1-2 of the port number pick the port, so a base must be a multiple of 8: 188h gives 0, 18Ah
// 1, 18Ch 2 and 18Eh 3.
opn_port which_port(uint16_t port) {
    return static_cast<opn_port>(bit_field(port, 1, 2));
}

bool answers(opna_part part) {
    return part == opna_part::always || (part == opna_part::with_extension && opn_shadow.extension_on);
}

bool answers(const opn_wiring& wiring, opn_port port) {
    return port < extended_address_port || answers(wiring.extended_bank);
}

// ---- Writing

void write_key_on(const opn_wiring& wiring, uint8_t value) {
    const unsigned channel = bit_field(value, 0, 2);
    const unsigned bank = bit_field(value, 2, 2);
    // A bank has no channel 3 and an OPN has no second bank, so such writes start nothing. On an
    // OPNA, F5h means channel 1 of bank 1, which is first_channel + 3 + 1.
    if (channel < fm_bank_channels && bank < (wiring.is_opna() ? 2 : 1))
        fmg_keyon(wiring.first_channel + bank * fm_bank_channels + channel, value);
}

void write_fm_register(const opn_wiring& wiring, uint8_t reg, uint8_t value) {
    if (reg == opn_reg::key_on) write_key_on(wiring, value);
    if (reg == opn_reg::timer_control && wiring.has_special_mode)
        fmg_set_special_mode(wiring.first_channel, value);
    fmg_write_reg(wiring.first_channel, reg, value);
    // The rhythm registers pass through here too, so this line keeps what both fmg_replay and
    // drums_replay need.
    wiring.bank()[reg] = value;
}

void write_extended_fm_register(const opn_wiring& wiring, uint8_t reg, uint8_t value) {
    fmg_write_reg(wiring.first_channel + fm_bank_channels, reg, value);
    wiring.second_bank()[reg] = value;
}

void write_register(const opn_wiring& wiring, uint8_t reg, uint8_t value) {
    if (wiring.chip == 0) reglog_write(reglog_device::first_bank, reg, value);
    if (reg < ssg_reg::count) {
        // A write to port A is dropped, since read_data answers that register from the joystick.
        // PSG registers return here and never reach the bank.
        if (reg != ssg_reg::port_a) ssg_write_reg(ssg_chips[wiring.psg], reg, value);
        return;
    }
    if (answers(wiring.rhythm)) drums_write_reg(reg, value);
    opntimer_write(reg, value);
    write_fm_register(wiring, reg, value);
}

void write_extended_register(const opn_wiring& wiring, uint8_t reg, uint8_t value) {
    reglog_write(reglog_device::extended_bank, reg, value);
    if (wiring.has_adpcm) {
        opna_adpcm_write_reg(reg, value);
    } else if (reg == adpcm_reg::flag_control && !(value & adpcm_clear_flags)) {
        // Without the ADPCM part only this mask is kept. Bits set in the value hide their flags,
        // so 08h gives F7h. After a reset it is E3h, which hides all three flags until the guest
        // writes here.
        opn_shadow.extended_status_mask = ~(value & opn_extended_flags);
    }
    write_extended_fm_register(wiring, reg, value);
}

// There is one address latch, so a data port takes nothing while the address is in the other bank.
template <auto WriteRegister, auto WriteExtendedRegister>
void write_port(const opn_wiring& wiring, opn_port port, uint8_t value) {
    if (!answers(wiring, port)) return;
    // Address writes count as well: after 30h has gone to the address port, a read of the data
    // port gives 30h.
    opn_shadow.last_data[wiring.chip] = value;
    uint32_t& address = opn_shadow.address[wiring.chip];
    switch (port) {
    case address_port: address = value; break;
    case extended_address_port: address = opn_reg::extended + value; break;
    case data_port:
        if (address < opn_reg::extended) WriteRegister(wiring, address, value);
        break;
    case extended_data_port:
        if (address >= opn_reg::extended) WriteExtendedRegister(wiring, low_byte(address), value);
        break;
    }
}

// ---- Reading. The chip is never busy.

uint8_t read_extended_status(const opn_wiring& wiring) {
    const uint8_t flags =
        wiring.has_adpcm ? opna_adpcm_status() : opn_shadow.extended_status_mask & adpcm_buffer_ready;
    return opntimer.status | bits_if(wiring.has_adpcm_ports, flags);
}

// A board that cannot be made to pass for an OPN shows all its flags at both ports.
uint8_t read_status(const opn_wiring& wiring) {
    return wiring.extended_bank == opna_part::always ? read_extended_status(wiring) : opntimer.status;
}

uint8_t read_data(const opn_wiring& wiring) {
    const uint32_t address = opn_shadow.address[wiring.chip];
    const ssg_state& psg = ssg_chips[wiring.psg];
    // This has to come before the general PSG case, because port A is itself below ssg_reg::count.
    if (address == ssg_reg::port_a) return wiring.chip == 0 ? psg_joystick_read(psg) : open_bus;
    if (address < ssg_reg::count) return ssg_read_reg(psg, address);
    if (address == opn_reg::chip_id && wiring.is_opna()) return opna_identity;
    return opn_shadow.last_data[wiring.chip];
}

uint8_t read_extended_data(const opn_wiring& wiring) {
    if (!wiring.has_adpcm_ports) return open_bus;
    // The subtraction is unsigned, so a latch in the first bank wraps round, 05h to FFFFFF05h, and
    // falls to the default.
    switch (opn_shadow.address[wiring.chip] - opn_reg::extended) {
    case adpcm_reg::data:
        return wiring.has_adpcm ? opna_adpcm_read_data() : wiring.second_bank()[adpcm_reg::data];
    case adpcm_reg::pcm_data: return wiring.second_bank()[adpcm_reg::pcm_data];
    default: return opn_shadow.last_data[wiring.chip];
    }
}

// ---- The Spark board's second chip, whose registers can be read back

void write_spark_port(uint16_t port, uint8_t value) {
    // The FM writers are called directly, without write_register, so nothing written here reaches
    // a PSG, the drums, the timers or the log. A key-on still starts channels 6-11.
    write_port<write_fm_register, write_extended_fm_register>(spark_second_chip, which_port(port), value);
}

uint8_t read_spark_status(uint16_t) {
    return opntimer.status;
}

uint8_t read_spark_register(uint16_t) {
    const uint32_t address = opn_shadow.address[spark_second_chip.chip];
    return address < opn_reg::extended ? spark_second_chip.bank()[address] : open_bus;
}

uint8_t read_spark_data(uint16_t port) {
    const uint32_t address = opn_shadow.address[spark_second_chip.chip];
    if (address == opn_reg::chip_id) return 0;
    // This port reads back only registers from rhythm_end up, while read_spark_register on its own
    // has no lower limit. Both give open_bus once the latch is in the extended bank.
    return address < opn_reg::rhythm_end ? open_bus : read_spark_register(port);
}

}  // namespace

void opn_write_port(const opn_wiring& wiring, uint16_t port, uint8_t value) {
    write_port<write_register, write_extended_register>(wiring, which_port(port), value);
}

uint8_t opn_read_port(const opn_wiring& wiring, uint16_t port) {
    if (!answers(wiring, which_port(port))) return open_bus;
    switch (which_port(port)) {
    case address_port: return read_status(wiring);
    case data_port: return read_data(wiring);
    case extended_address_port: return read_extended_status(wiring);
    default: return read_extended_data(wiring);
    }
}

void spark_attach_second_chip(uint16_t base) {
    cbus_attach_sound_ports(base, {write_spark_port, write_spark_port, write_spark_port, write_spark_port},
                            {read_spark_status, read_spark_data, read_spark_status, read_spark_register});
}
