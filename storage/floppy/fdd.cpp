/*
 * Keeps the table of floppy drives and passes the controller's requests to the code for the kind
 * of image in the drive. An insertion builds a complete new record first, and replace_disk then
 * puts it in the table after dropping what was pending for the old disk. The sector operations
 * take no drive number: they work on the drive that `fdc` selects, and on_current_disk picks the
 * D88 or the fixed-geometry table of functions.
 */
#include "storage/floppy/fdd.h"

#include "machine/core/host.h"
#include "storage/floppy/floppy_image.h"
#include "support/host/file.h"
#include "support/path.h"

uint8_t fdd_last_status;

namespace {

std::array<fdd_drive, floppy_drive_count> drives;

// An unknown extension is not an error: the file is tried as a plain dump, which is accepted only
// when its size fits a known geometry.
floppy_format format_by_extension(std::string_view path) {
    for (const char* extension : {"d88", "88d", "d98", "98d"}) {
        if (path_has_extension(path, extension)) return floppy_format::d88;
    }
    return path_has_extension(path, "fdi") ? floppy_format::fdi : floppy_format::plain;
}

std::optional<fdd_drive> open_d88(std::string_view path) {
    const std::optional<d88_header> header = d88img_open(path);
    if (!header) return {};
    return fdd_drive{.path = std::string(path),
                     .kind = floppy_kind::d88,
                     .read_only = (header->protection & d88_write_protected) != 0,
                     .header = *header};
}

std::optional<fdd_drive> open_fixed_geometry(std::string_view path, floppy_format format) {
    std::optional<fixed_geometry> geometry;
    if (format == floppy_format::fdi) geometry = rawimg_open_fdi(path);
    if (!geometry) geometry = rawimg_open_plain(path);
    if (!geometry) return {};
    return fdd_drive{.path = std::string(path), .kind = floppy_kind::fixed_geometry, .geometry = *geometry};
}

// Nothing that was read from the old disk, or was meant for it, may reach the new one.
void replace_disk(fdd_drive& drive, fdd_drive disk) {
    d88img_forget_track();
    // This is given the old disk's record, so it has to come before the assignment that overwrites
    // it.
    d88img_format_abandon(drive);
    drive = std::move(disk);
}

// The index is not checked here, so `fdc.drive` must be below floppy_drive_count.
fdd_drive& current_drive() {
    return drives[fdc.drive];
}

// `Operation` is a pointer to a member of floppy_operations, so one template serves each entry of
// both tables. An empty drive fails here without a change to fdd_last_status.
template <auto Operation>
bool on_current_disk() {
    const fdd_drive& drive = current_drive();
    if (drive.kind == floppy_kind::none) return false;
    return ((drive.kind == floppy_kind::d88 ? d88img_operations : rawimg_operations).*Operation)(drive);
}

}  // namespace

void fdd_table_reset() {
    for (fdd_drive& drive : drives) replace_disk(drive, {});
}

fdd_drive* fdd_drive_record(unsigned drive) {
    return drive < drives.size() ? &drives[drive] : nullptr;
}

std::string_view fdd_drive_name(unsigned drive) {
    return drive < drives.size() ? drives[drive].path : std::string_view();
}

bool fdd_has_image(unsigned drive) {
    return !fdd_drive_name(drive).empty();
}

bool fdd_is_protected(unsigned drive) {
    return drive < drives.size() && drives[drive].read_only;
}

bool fdd_insert_image(unsigned drive, std::string_view path, floppy_format format, bool read_only) {
    if (drive >= drives.size()) return false;

    std::optional<fdd_drive> disk;
    switch (const floppy_format chosen =
                format == floppy_format::by_extension ? format_by_extension(path) : format) {
    case floppy_format::d88:
        disk = open_d88(path);
        if (!disk) fdd_eject_image(drive);
        break;
    case floppy_format::fdi:
    case floppy_format::plain: disk = open_fixed_geometry(path, chosen); break;
    default: break;
    }
    if (!disk) return false;

    // The format is kept as it was requested, so by_extension stays by_extension and is not
    // replaced by the format chosen from the name.
    disk->format = format;
    disk->read_only_request = read_only;
    // Each source can only add protection: a request for a writable disk does not lift the D88
    // header's flag. Attributes that cannot be had count as none.
    disk->read_only |= read_only || (hostfile_attributes(path).value_or(0) & file_attribute::read_only);
    // The old record goes only now, after the last use of `path`, which may be a view of the name
    // stored in this very drive.
    replace_disk(drives[drive], std::move(*disk));
    return true;
}

bool fdd_eject_image(unsigned drive) {
    if (!fdd_has_image(drive)) return false;
    replace_disk(drives[drive], {});
    return true;
}

bool fdd_check_media() {
    return on_current_disk<&floppy_operations::check_media>();
}

bool fdd_check_cylinder() {
    // The move comes before the check, because the check looks at the head's current cylinder.
    // With a target of 80 on a 160-track image, 80 < 80 fails, and the head stays at 80.
    fdc.cylinder[fdc.drive] = fdc.target_cylinder;
    return on_current_disk<&floppy_operations::check_cylinder>();
}

bool fdd_check_sector() {
    return on_current_disk<&floppy_operations::check_sector>();
}

bool fdd_read_sector() {
    // The lamp is signalled before the image is looked at, so an access to an empty drive shows
    // too.
    toolwin_fdd_lamp(fdc.drive);
    return on_current_disk<&floppy_operations::read_sector>();
}

bool fdd_write_sector() {
    toolwin_fdd_lamp(fdc.drive);
    return on_current_disk<&floppy_operations::write_sector>();
}

bool fdd_read_next_id() {
    toolwin_fdd_lamp(fdc.drive);
    return on_current_disk<&floppy_operations::read_next_id>();
}

bool fdd_format_start() {
    // The kind is tested here because formatting bypasses the operation tables and calls the D88
    // code directly.
    return current_drive().kind == floppy_kind::d88 && d88img_format_start(current_drive());
}

bool fdd_format_add_id(sector_id id) {
    toolwin_fdd_lamp(fdc.drive);
    return d88img_format_add_id(current_drive(), id);
}

bool fdd_format_active() {
    return d88img_format_active(current_drive());
}
