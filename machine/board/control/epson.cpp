/*
 * Adds EPSON's bank switching to the NEC port and lets the guest refill the second ROM bank.
 * Commands at C07h copy either the RAM bank or the original firmware into it, and 43Dh then
 * chooses which bank is seen. The short bank codes work only after 43Fh has enabled them, a state
 * kept in `bank_flags`.
 */
#include "machine/board/control/epson.h"

#include "cpu/cpu.h"
#include "machine/board/control/nec_port.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/settings.h"

epson_state epson;

namespace {

constexpr uint8_t flag_commands_enabled = 0x01;
constexpr uint8_t flag_second_bank = 0x02;

constexpr uint8_t select_first_bank = 0x00;
constexpr uint8_t select_second_bank = 0x02;
constexpr uint8_t disable_commands = 0x40;
constexpr uint8_t enable_commands = 0x42;

constexpr uint32_t second_rom = mem::rom + mem::second_bank;

void copy_memory(uint32_t to, uint32_t from, uint32_t length) {
    std::ranges::copy(memory_range(from, length), &machine_memory[to]);
}

// These fill a 96 KB bank: its lower 64 KB from the BIOS, its top from the ITF.
void load_bios_into(uint32_t bank) {
    copy_memory(bank, mem::rom, mem::rom_bottom_size);
}

void load_itf_into(uint32_t bank) {
    // The ITF goes behind the 64 KB that load_bios_into() fills, so the two can run in either
    // order, and itf_to_both can replace the top alone.
    copy_memory(bank + mem::rom_bottom_size, mem::itf_copy, mem::rom_top_size);
}

// Some commands have a second code, one higher.
enum copy_command : uint8_t {
    ram_to_second_rom = 0x2A,
    firmware_to_second_rom = 0x2C,
    firmware_to_both = 0xA6,
    itf_to_both = 0xE6,
};

void write_copy_command(uint16_t, uint8_t value) {
    switch (value) {
    case ram_to_second_rom:
    case ram_to_second_rom + 1: copy_memory(second_rom, mem::epson_ram, mem::rom_size); break;
    // Fills the RAM bank, then falls through to give the second bank the same contents.
    case firmware_to_both:
        load_bios_into(mem::epson_ram);
        load_itf_into(mem::epson_ram);
        [[fallthrough]];
    case firmware_to_second_rom:
    case firmware_to_second_rom + 1:
        load_bios_into(second_rom);
        load_itf_into(second_rom);
        break;
    case itf_to_both:
        load_itf_into(mem::epson_ram);
        load_itf_into(second_rom);
        break;
    }
}

void write_bank(uint16_t port, uint8_t value) {
    // 00h and 02h are also ordinary values for this port, so they count only while enabled.
    if ((value == select_first_bank || value == select_second_bank) &&
        (epson.bank_flags & flag_commands_enabled)) {
        rom_bank = value == select_second_bank;
        set_bits(epson.bank_flags, flag_second_bank, rom_bank);
    }
    // Handles 10h and 12h, which need no enabling, and ignores the codes above. The call is needed
    // because this handler takes the same port as NEC's.
    necio_select_rom_bank(port, value);
}

void write_enable(uint16_t, uint8_t value) {
    if (value == disable_commands || value == enable_commands)
        set_bits(epson.bank_flags, flag_commands_enabled, value == enable_commands);
}

}  // namespace

void epson_reset() {
    // Starts with the short codes disabled. The status changes when the guest asks for a reset at
    // port F0h.
    epson = {epson_was_real, 0};
}

void epson_bind() {
    // On other machines none of these ports is attached.
    if (!pccore_config.is_epson()) return;
    ioport_attach_out(rom_bank_port, write_bank);
    ioport_attach_out(0x43F, write_enable);
    ioport_attach_out(0xC07, write_copy_command);
    ioport_attach_in(0xC03, [](uint16_t) { return epson.status; });
    for (const uint16_t port : {0xC13, 0xC14}) ioport_attach_in(port, [](uint16_t) { return uint8_t{0}; });
}
