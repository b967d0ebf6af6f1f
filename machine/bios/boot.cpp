// The search for something to boot, steered by the high half of memory switch 5.
#include <array>

#include "machine/bios/bios.h"
#include "machine/bios/disk/disk.h"
#include "machine/bios/service.h"
#include "storage/disk/sxsi.h"
#include "storage/floppy/fdc.h"

namespace {

constexpr uint8_t first_disk = device::hard_disk | device::physical;
constexpr uint8_t first_scsi_disk = device::scsi_disk | device::physical;
constexpr unsigned scsi_disks_tried = 4;

// Each drive is tried as all the types before the next drive is.
uint16_t try_floppies(std::initializer_list<uint8_t> types) {
    for (unsigned drive = 0; drive < floppy_drive_count; ++drive) {
        for (const uint8_t type : types) {
            const uint16_t segment = fdbios_read_boot(drive, *floppy_access_of(type));
            if (segment == 0) continue;
            // The type and the drive number together make the device code: drive 1 read as
            // floppy_1m is noted as floppy_1m + 1.
            work_area::boot_device = type + drive;
            if (type == device::floppy_640k) fdbios_note_equipment(false);
            return segment;
        }
    }
    return 0;
}

uint16_t try_hard_disks(uint8_t first, unsigned count) {
    if (!hdbios_serves(first)) return 0;  // its loader could read no further
    std::array<uint8_t, boot_size> loader;
    // The codes run from `first` up to `first + count - 1`, so first_disk + 1 with a count of 1
    // tries the second disk alone.
    for (unsigned code = first; code < first + count; ++code) {
        // Reading sector 0 without failure is enough to choose a disk; its contents are not
        // examined. Guest memory is written only after such a read, so a disk that fails leaves no
        // trace there.
        if (sxsi_read_sectors(code, 0, loader) >= disk_status::first_failure) continue;
        write_guest_record(boot_segment, 0, loader);
        work_area::boot_device = code;
        return boot_segment;
    }
    return 0;
}

uint16_t try_everything() {
    using namespace device;
    // The order is floppies, then two hard disks, then four SCSI disks, and the first segment
    // other than 0 ends the search.
    if (const uint16_t segment = try_floppies({floppy_1m, floppy_144, floppy_640k})) return segment;
    if (const uint16_t segment = try_hard_disks(first_disk, 2)) return segment;
    return try_hard_disks(first_scsi_disk, scsi_disks_tried);
}

}  // namespace

boot_choice bios_boot_choice() {
    // A switch value of 0x4F gives 0x4, floppy_1m. A value with no name, such as 0x1, is still a
    // valid boot_choice and reaches the default case of bios_boot().
    return boot_choice(memory_switch(5) >> 4);
}

uint16_t bios_boot() {
    switch (bios_boot_choice()) {
    case boot_choice::floppy_640k: return try_floppies({device::floppy_640k});
    case boot_choice::floppy_1m: return try_floppies({device::floppy_1m, device::floppy_144});
    case boot_choice::second_disk: return try_hard_disks(first_disk + 1, 1);
    case boot_choice::scsi_disk: return try_hard_disks(first_scsi_disk, scsi_disks_tried);
    case boot_choice::first_disk:
        // Only this choice falls back on the full search when its device fails. The floppy, second
        // disk and SCSI choices give 0 instead.
        if (const uint16_t segment = try_hard_disks(first_disk, 1)) return segment;
        [[fallthrough]];
    case boot_choice::standard:
    case boot_choice::optical_disk: return try_everything();
    default: return 0;
    }
}
