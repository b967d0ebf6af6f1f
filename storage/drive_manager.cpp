/*
 * Changes disks and lets the guest know. A floppy change takes two steps: the old disk is ejected
 * at once and the new one waits in `pending` until drivemgr_tick has counted it down, so the guest
 * sees an empty drive in between. Hard-disk names go into the configuration first, and
 * drivemgr_attach_hds fills the units from them.
 */
#include "storage/drive_manager.h"

#include <span>
#include <utility>

#include "machine/core/host.h"
#include "storage/disk/sxsi.h"

namespace {

constexpr unsigned frames_without_disk = 20;

struct pending_insertion {
    unsigned frames_left = 0;
    std::string path{};
    floppy_format format{};
    bool read_only = false;
};
std::array<pending_insertion, floppy_drive_count> pending;

void announce_change(unsigned drive, uint32_t result) {
    // The status word is stored before the interrupt is scheduled, so the guest finds the new
    // result and the drive number with it.
    fdc.status_word[drive] = fdc_result::ready_changed | result | drive;
    fdc_schedule_interrupt();
    settings_changed_flags |= changed::title;
    titlebar_update(title_drives);
}

std::string* remembered_name(uint8_t unit_code) {
    const std::span<std::string> names =
        unit_code & sxsi_scsi ? std::span<std::string>(machine_config.SCSIHDD) : machine_config.HDDFILE;
    const unsigned number = sxsi_unit_number(unit_code);
    return number < names.size() ? &names[number] : nullptr;
}

// Lets go of every file first: a disk that was taken out must not stay, and one may move to another unit.
void remove_hard_disks(uint8_t first_unit, size_t count) {
    for (size_t unit = first_unit; unit < first_unit + count; ++unit) {
        if (sxsi_get_device(unit) == sxsi_device::hard_disk) sxsi_set_device(unit, sxsi_device::none);
    }
}

// The images that open fill the units without a gap.
void attach_hard_disks(uint8_t unit, std::span<const std::string> names) {
    remove_hard_disks(unit, names.size());
    for (const std::string& name : names) {
        // The kind must be set before an image can be attached, and goes back to none on failure.
        // Names that are empty, A, unreadable and B put A in unit 0 and B in unit 1.
        sxsi_set_device(unit, sxsi_device::hard_disk);
        if (sxsi_attach_image(unit, name)) {
            ++unit;
        } else {
            sxsi_set_device(unit, sxsi_device::none);
        }
    }
}

}  // namespace

void drivemgr_insert_floppy(unsigned drive, std::string_view path, floppy_format format, bool read_only) {
    if (!fdc.is_fitted(drive) || path.empty()) return;
    fdd_insert_image(drive, path, format, read_only);
    announce_change(drive, 0);
}

void drivemgr_change_floppy(unsigned drive, std::string_view path, floppy_format format, bool read_only) {
    if (!fdc.is_fitted(drive)) return;
    // A second change before the insertion replaces the first and restarts the count. An empty
    // path ends as a plain ejection, since drivemgr_insert_floppy ignores it.
    pending[drive] = {frames_without_disk, std::string(path), format, read_only};
    fdd_eject_image(drive);
    announce_change(drive, fdc_result::drive_not_ready);
}

void drivemgr_tick() {
    for (unsigned drive = 0; drive < floppy_drive_count; ++drive) {
        // A count of 0 means that nothing waits; an entry set to 20 is inserted on the 20th tick.
        if (pending[drive].frames_left == 0 || --pending[drive].frames_left > 0) continue;
        const pending_insertion due = std::exchange(pending[drive], {});
        drivemgr_insert_floppy(drive, due.path, due.format, due.read_only);
    }
}

void drivemgr_eject_all() {
    // Without this, a disk still waiting would be inserted after the ejection.
    pending = {};
    for (unsigned drive = 0; drive < floppy_drive_count; ++drive) fdd_eject_image(drive);
}

void drivemgr_set_hd_name(uint8_t unit_code, std::string_view path) {
    // A unit without a remembered name gets its image at once; the others wait for
    // drivemgr_attach_hds.
    if (std::string* const name = remembered_name(unit_code)) {
        *name = path;
        settings_changed_flags |= changed::setting | changed::hard_disk;
    } else {
        sxsi_attach_image(unit_code, path);
    }
}

std::string drivemgr_get_hd_name(uint8_t unit_code) {
    const std::string* const name = remembered_name(unit_code);
    return name ? *name : std::string(sxsi_unit_path(unit_code));
}

void drivemgr_attach_hds() {
    attach_hard_disks(0, machine_config.HDDFILE);
    attach_hard_disks(sxsi_scsi, machine_config.SCSIHDD);
}
