// What the drives ask of each kind of image.
#pragma once

#include <optional>
#include <string_view>

#include "storage/disk_status.h"
#include "storage/floppy/fdd.h"

// The operations of fdd.h, on the image in the controller's current drive.
struct floppy_operations {
    bool (*check_media)(const fdd_drive&);
    bool (*check_cylinder)(const fdd_drive&);
    bool (*check_sector)(const fdd_drive&);
    bool (*read_sector)(const fdd_drive&);
    bool (*write_sector)(const fdd_drive&);
    bool (*read_next_id)(const fdd_drive&);
};

inline uint8_t current_cylinder() {
    return fdc.cylinder[fdc.drive];
}

inline bool drive_is_in_144_mode() {
    return fdc.mode_144[fdc.drive] != 0;
}

// Leaves `status` in fdd_last_status, and says whether it is success.
inline bool report_status(uint8_t status) {
    fdd_last_status = status;
    return status == disk_status::ok;
}

// ---- Fixed geometry. The openers give nothing for a file that they refuse.

extern const floppy_operations rawimg_operations;
std::optional<fixed_geometry> rawimg_open_fdi(std::string_view path);
std::optional<fixed_geometry> rawimg_open_plain(std::string_view path);

// ---- D88

extern const floppy_operations d88img_operations;
std::optional<d88_header> d88img_open(std::string_view path);

// The image's track that lies under the current head at `cylinder`; nothing when the drive, in its present
// modes, could not read such a track.
std::optional<unsigned> d88img_track_at(const d88_header& header, unsigned cylinder);

// Where the track that follows `offset` in the file begins, or `end` when none does.
uint32_t d88img_next_offset(const d88_header& header, uint32_t offset, uint32_t end);

void d88img_forget_track();  // the one that is kept in memory

bool d88img_format_start(const fdd_drive& drive);
bool d88img_format_add_id(const fdd_drive& drive, sector_id id);
bool d88img_format_active(const fdd_drive& drive);
void d88img_format_abandon(const fdd_drive& drive);
