/*
 * Maps bits of the stored settings to I/O ports by way of one table, which both directions walk. A
 * read gathers the fields of a port and completes the parity; a write checks the parity and puts
 * the bits back.
 */
#include "machine/board/control/dip_port.h"

#include <bit>

#include "machine/core/ioport.h"
#include "machine/core/settings.h"
#include "machine/core/wiring.h"

namespace {

// Bits of a setting that appear in a port, moved up by `shift` (down, when it is negative).
constexpr struct port_field {
    uint16_t port;
    uint8_t parity_bit;
    // A reference, so a write through this constant table still changes the setting itself.
    uint8_t& setting;
    // In the setting's bit positions, not the port's.
    uint8_t mask;
    int shift;
} fields[] = {
    {0x841E, 0x01, machine_config.DIPswtch[0], 0xFC, 0},  //
    {0x851E, 0x10, machine_config.DIPswtch[1], 0xEF, 0},  //
    {0x861E, 0x80, machine_config.DIPswtch[2], 0x7F, 0},  //
    {0x871E, 0x80, machine_config.DIPswtch[1], 0x10, 1},  //
    {0x871E, 0x80, machine_config.BEEP_vol, 0x03, 2},     //
    {0x8E1E, 0x80, machine_config.DIPswtch[2], 0x80, -3},
};

bool has_odd_parity(uint8_t value) {
    return std::popcount(value) % 2 == 1;
}

}  // namespace

void dip_port_write(uint16_t port, uint8_t value) {
    if (!has_odd_parity(value)) return;
    for (const port_field& field : fields) {
        // Undoes the shift of a read. A4h at 871Eh becomes 52h for the switch, whose bit 10h is
        // set, and 29h for the volume, which is 1.
        const uint8_t bits = std::rotr(value, field.shift);
        // An unchanged field is passed over, so that the settings are not marked as changed for
        // nothing.
        if (field.port != port || !((field.setting ^ bits) & field.mask)) continue;
        copy_bits(field.setting, field.mask, bits);
        settings_changed_flags |= changed::setting;
        if (&field.setting == &machine_config.BEEP_vol) buzzer_set_volume(machine_config.BEEP_vol);
    }
}

uint8_t dip_port_read(uint16_t port) {
    uint8_t value = 0;
    uint8_t parity_bit = 0;
    for (const port_field& field : fields) {
        if (field.port != port) continue;
        value |= std::rotl<uint8_t>(field.setting & field.mask, field.shift);
        parity_bit = field.parity_bit;
    }
    // Every field has a parity bit, so zero means that none matched the port.
    if (parity_bit == 0) return open_bus;
    return value | bits_if(!has_odd_parity(value), parity_bit);
}
