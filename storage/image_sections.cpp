/*
 * Saves which images sit in the floppy drives and disk units, and attaches them again when a state
 * is loaded. Floppy records stand in drive order, one for each drive. The units start with a table
 * of their kinds, which tells which of them have a record. Checking goes through a section in the
 * same order as loading, but hands each record to statefile_check_image.
 */
#include "storage/image_sections.h"

#include "storage/disk/sxsi.h"
#include "storage/floppy/fdd.h"
#include "support/strings.h"

namespace {

using unit_kinds = std::array<sxsi_device, sxsi_unit_codes.size()>;

// Calls `visit` with the code and kind of each unit, while the section stands at that unit's record.
int for_each_stored_unit(statefile_handle& section, auto visit) {
    const auto kinds = section.stored.read<unit_kinds>();
    // The kinds are bytes from the file, so they are checked against the highest accepted value
    // before anything acts on them.
    if (!section.stored.ok() || std::ranges::max(kinds) > sxsi_device::cd_rom) return statefile_failed;
    int result = statefile_ok;
    // A failure does not end the loop; results are gathered with |=. `visit` has to consume the
    // record of each unit that has one, or the next unit would read the wrong record.
    for (size_t i = 0; i < kinds.size(); ++i) result |= visit(sxsi_unit_codes[i], kinds[i]);
    return result;
}

std::string unit_label(uint8_t code) {
    const unsigned number = sxsi_unit_number(code);
    // SASI units are counted from 1 and SCSI units from 0: number 0 gives "SASI1" or "SCSI0".
    return code & sxsi_scsi ? str_format("SCSI%u", number) : str_format("SASI%u", number + 1);
}

}  // namespace

int statefile_save_floppies(statefile_handle& section) {
    for (unsigned number = 0; number < floppy_drive_count; ++number) {
        const fdd_drive& drive = *fdd_drive_record(number);
        statefile_write_image(section, drive.path, static_cast<uint32_t>(drive.format),
                              drive.read_only_request);
    }
    return statefile_ok;
}

int statefile_load_floppies(statefile_handle& section) {
    for (unsigned drive = 0; drive < floppy_drive_count; ++drive) {
        const std::optional<statefile_image_record> record = statefile_read_image(section);
        if (!record) return statefile_failed;
        const std::string_view path = str_field(record->path);
        // The record has been read by now, so skipping the drive keeps the next one in step.
        if (path.empty()) continue;
        // Should the image be gone, the guest must not take another disk for it.
        fdd_eject_image(drive);
        fdd_insert_image(drive, path, floppy_format{record->type}, record->read_only);
    }
    return statefile_ok;
}

int statefile_check_floppies(statefile_handle& section) {
    int result = statefile_ok;
    for (unsigned number = 1; number <= floppy_drive_count; ++number)
        result |= statefile_check_image(section, str_format("FDD%u", number));
    return result;
}

int statefile_save_units(statefile_handle& section) {
    sxsi_close_handles();
    // The kinds of all units come first, because units of kind `none` write no record and the
    // loader has to know which ones to expect.
    for (const uint8_t code : sxsi_unit_codes) statefile_write(section, bytes_of(sxsi_get_device(code)));
    for (const uint8_t code : sxsi_unit_codes) {
        if (sxsi_get_device(code) != sxsi_device::none)
            statefile_write_image(section, sxsi_unit_path(code), 0, false);
    }
    return statefile_ok;
}

int statefile_load_units(statefile_handle& section) {
    return for_each_stored_unit(section, [&](uint8_t code, sxsi_device kind) {
        // The kind is set for empty units too, so a unit that the state does not have is set to
        // `none`.
        sxsi_set_device(code, kind);
        if (kind == sxsi_device::none) return statefile_ok;
        const std::optional<statefile_image_record> record = statefile_read_image(section);
        if (record) sxsi_attach_image(code, str_field(record->path));
        return statefile_result(record.has_value());
    });
}

int statefile_check_units(statefile_handle& section) {
    sxsi_close_handles();
    return for_each_stored_unit(section, [&](uint8_t code, sxsi_device kind) {
        return kind == sxsi_device::none ? statefile_ok : statefile_check_image(section, unit_label(code));
    });
}
