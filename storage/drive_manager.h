// The front end's way to the drives: floppies with the signals that a guest expects of a change of disk, and
// hard disks through the names in the settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/floppy/fdd.h"

// Both do nothing on a drive that is not fitted. The first inserts at once. The second ejects, and inserts
// 20 frames later so that the guest sees the drive empty; with an empty path it only ejects.
void drivemgr_insert_floppy(unsigned drive, std::string_view path,
                            floppy_format format = floppy_format::by_extension, bool read_only = false);
void drivemgr_change_floppy(unsigned drive, std::string_view path,
                            floppy_format format = floppy_format::by_extension, bool read_only = false);

// The image, or with an empty path none, that unit 00h-01h or 20h-23h gets at the next reset. The settings
// keep no name for the other units, which take the image at once.
void drivemgr_set_hd_name(uint8_t unit_code, std::string_view path);
std::string drivemgr_get_hd_name(uint8_t unit_code);

void drivemgr_attach_hds();  // at a reset
void drivemgr_tick();        // once a frame
void drivemgr_eject_all();   // the floppies, at shutdown
