// The built-in BIOS. Its ROM holds little code (rom/): the interrupt handlers are NOPs at known addresses,
// and executing one calls bios_trap(), which does the work on the host.
//
//   INT 09h         keyboard.cpp     INT 1Ah  printer.cpp      INT 1Fh           block_move.cpp
//   INT 18h         crt/             INT 1Bh  disk/            INT A0h-AFh, CEh  lio/
//   INT 19h, 0Ch    serial.cpp       INT 1Ch  timer.cpp
//
// A reset leads to bios_power_on(), the test firmware in the second ROM bank, bios_cold_start(), the
// expansion ROMs and bios_boot(), in this order.
#pragma once

#include <cstdint>

// At every machine reset: fills both ROM banks, from "bios.rom" and "bios9821.rom" where they exist.
void bios_rom_build();

void bios_power_on();
void bios_cold_start();

// The high half of memory switch 5. Any other value leads to ROM BASIC.
enum class boot_choice : uint8_t {
    standard = 0x0,
    floppy_640k = 0x2,
    floppy_1m = 0x4,
    optical_disk = 0x6,  // there is none, so this is the standard search
    first_disk = 0xA,
    second_disk = 0xB,
    scsi_disk = 0xC,
};
boot_choice bios_boot_choice();

// Loads the boot sector of the first device that has one and gives its segment, or 0.
uint16_t bios_boot();

// ---- The services that have a file each

void serial_bios_service();
void serial_bios_irq();
void cassette_bios_service();
void printer_bios_service();
void timer_bios_service();
void block_move_service();
