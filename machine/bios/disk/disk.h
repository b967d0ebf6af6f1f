// INT 1Bh: the disk BIOS.
//
//   AL  the device type in bits 4-7, the unit below       AH     the command in bits 0-3, and its modifiers
//   BX  bytes to transfer                                 ES:BP  the buffer
//
// The status comes back in AH, with CF set from 20h on.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/bios/work_area.h"
#include "storage/disk_status.h"

void diskbios_dispatch();

// Device types. Those with bit 7 set address a hard disk by cylinder, head and sector, and never double-step.
namespace device {
inline constexpr uint8_t type_mask = 0xF0;
inline constexpr uint8_t physical = 0x80;

inline constexpr uint8_t hard_disk = 0x00;
inline constexpr uint8_t floppy_640k_on_1m = 0x10;  // a 640 KB disk in a drive of the 1 MB interface
inline constexpr uint8_t scsi_disk = 0x20;
inline constexpr uint8_t floppy_144 = 0x30;
inline constexpr uint8_t floppy_320k = 0x50;
inline constexpr uint8_t floppy_640k = 0x70;
inline constexpr uint8_t floppy_1m = 0x90;
inline constexpr uint8_t scsi_device = 0xC0;
}  // namespace device

enum class disk_command : uint8_t {
    seek = 0x0,
    verify = 0x1,
    read_diagnostic = 0x2,
    initialise = 0x3,
    sense = 0x4,
    write = 0x5,
    read = 0x6,
    recalibrate = 0x7,
    read_id = 0xA,  // SCSI: check the sector size
    read_defects = 0xC,
    format = 0xD,
    set_mode = 0xE,
    retract = 0xF,
};

namespace disk_status {
inline constexpr uint8_t write_protected = 0x10;  // only from a sense
inline constexpr uint8_t first_failure = 0x20;
inline constexpr uint8_t end_of_cylinder = 0x30;
}  // namespace disk_status

// Where a boot sector goes; a short one ends at the same address.
inline constexpr uint16_t boot_segment = 0x1FC0;
inline constexpr uint32_t boot_size = 1024;

// ---- floppy.cpp

// How a device type has the controller set up.
struct floppy_access {
    uint8_t interface;  // for port BEh
    bool is_144;
};
std::optional<floppy_access> floppy_access_of(uint8_t device_code);

uint8_t fdbios_command(floppy_access access);

// Switches to the interface and gives the segment of the drive's boot sector. Failing, it gives 0 and
// switches back.
uint16_t fdbios_read_boot(unsigned drive, floppy_access access);

// Records the drives as those of one interface.
void fdbios_note_equipment(bool on_1m_interface);

// ---- floppy_interrupt.cpp

void fdbios_irq_1m();
void fdbios_irq_640k();

// Sends the caller of INT 1Bh home by way of the wait, which holds it until the controller has interrupted.
void fdbios_return_through_wait();
void fdbios_wait();

// ---- hard_disk.cpp

// `caller` is where the call's return address lies, IP, CS and then FLAGS. A call that has not ended gives
// nothing: its caller is to be held, and is to call again with the same registers and return address.
std::optional<uint8_t> hdbios_sasi(guest_word caller);  // and IDE
std::optional<uint8_t> hdbios_scsi(guest_word caller);
bool hdbios_holds(guest_word caller);   // the held call comes again
void hdbios_reset();                    // forgets a held call
bool hdbios_serves(uint8_t unit_code);  // the unit's interface is switched on
void hdbios_note_sasi_disks();

// ---- dispatch.cpp: for an interface's ROM, to which a call has been passed on, with its registers at SS:BP

void diskbios_serve_rom(uint8_t device_type);
