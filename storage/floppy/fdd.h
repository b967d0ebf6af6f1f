// The four floppy drives. Each holds a D88 image, which records every track as it was formatted, or an image
// of fixed geometry (FDI or a plain dump).
//
// An image's file is open only during an access, and a write that succeeds is in the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/floppy/d88_format.h"
#include "storage/floppy/fdc.h"

enum class floppy_format : uint32_t {
    by_extension = 0,
    d88 = 0x2E443838,    // '.D88'
    fdi = 0x2E464449,    // '.FDI'; tried as a plain dump when its header is refused
    plain = 0x42455441,  // 'BETA'
};

enum class floppy_kind : uint8_t { none, fixed_geometry, d88 };

struct fixed_geometry {
    uint32_t data_offset;
    uint8_t tracks;  // cylinders x 2
    uint8_t sectors;
    uint8_t n;
    floppy_mode mode;
    bool is_144;
};

struct fdd_drive {
    std::string path;  // empty: no image

    // As given at the insertion.
    floppy_format format{};
    bool read_only_request = false;

    floppy_kind kind = floppy_kind::none;
    bool read_only = false;  // by that request, by the file's attribute or by the D88 header
    fixed_geometry geometry{};
    d88_header header{};
};

// ---- By drive number. A number above 3 is a drive that does not exist.

void fdd_table_reset();
fdd_drive* fdd_drive_record(unsigned drive);      // null when it does not exist
std::string_view fdd_drive_name(unsigned drive);  // the image's path, or empty
bool fdd_has_image(unsigned drive);
bool fdd_is_protected(unsigned drive);

// A D88 image that is refused leaves the drive empty; any other leaves it as it was.
bool fdd_insert_image(unsigned drive, std::string_view path,
                      floppy_format format = floppy_format::by_extension, bool read_only = false);
bool fdd_eject_image(unsigned drive);  // false when it was empty

// ---- On the drive, head and sector that `fdc` addresses. True is success; an empty drive fails.

// The disk_status of the last read or write, or the status that a D88 image keeps with the sector read.
extern uint8_t fdd_last_status;

bool fdd_check_media();     // the disk suits the interface mode and the drive's 1.44 MB mode
bool fdd_check_cylinder();  // the target cylinder has a track; the head moves there in any case
bool fdd_check_sector();
bool fdd_read_sector();   // into `fdc.buffer`, with its size in `fdc.bytes_left`
bool fdd_write_sector();  // from `fdc.buffer`; the caller asks fdd_is_protected first
bool fdd_read_next_id();  // into `fdc.id`

// Only D88 images can be formatted. Sectors have the size of `fdc.id.n` and the density of `fdc.mf`, and are
// filled with `fdc.format_fill`. The track is written when `fdc.format_sectors` IDs have been added, and the
// last fdd_format_add_id fails when it could not be.
[[nodiscard]] bool fdd_format_start();
[[nodiscard]] bool fdd_format_add_id(sector_id id);
bool fdd_format_active();
