// The twelve storage units behind the hard-disk interfaces, named by a unit code:
//
//   00h-03h  IDE or SASI      20h-27h  SCSI
//
// Transfers give a disk_status and cost the processor a clock a byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/disk/cd_image.h"
#include "storage/disk_status.h"
#include "support/host/file.h"

inline constexpr uint8_t sxsi_scsi = 0x20;  // in a unit code
inline constexpr std::array<uint8_t, 12> sxsi_unit_codes{0x00, 0x01, 0x02, 0x03, 0x20, 0x21,
                                                         0x22, 0x23, 0x24, 0x25, 0x26, 0x27};

constexpr unsigned sxsi_unit_number(uint8_t code) {
    return code & 0x0F;
}

enum class sxsi_device : uint8_t { none, hard_disk, cd_rom };

inline constexpr uint8_t drive_type_not_sasi = 15;

struct sxsi_unit {
    uint8_t code = 0;
    sxsi_device kind = sxsi_device::none;

    // The rest describes the attached image.
    std::string path{};
    hostfile file{};  // closed by sxsi_close_handles, and opened again by the next access
    uint32_t total_sectors = 0;
    uint16_t cylinders = 0;
    uint16_t sector_size = 0;
    uint8_t sectors = 0;  // in a track
    uint8_t heads = 0;
    uint8_t drive_type = 0;  // a hard disk's SASI type 0-6 or drive_type_not_sasi; a CD's cd_has_* bits
    uint32_t data_offset = 0;
    std::optional<cdimg_record> cd{};

    bool is_attached() const { return !path.empty(); }
    bool is_scsi() const { return code & sxsi_scsi; }
};

void sxsi_table_init();
void sxsi_table_term();     // detaches every image
void sxsi_close_handles();  // lets others at the files; the images stay attached

sxsi_unit* sxsi_unit_get(uint8_t code);         // null when the code names no unit
std::string_view sxsi_unit_path(uint8_t code);  // empty when nothing is attached

// A change of kind detaches the image. False when the code names no unit.
bool sxsi_set_device(uint8_t code, sxsi_device kind);
sxsi_device sxsi_get_device(uint8_t code);

// Opens an image of the unit's kind. One that is refused leaves the unit as it was.
bool sxsi_attach_image(uint8_t code, std::string_view path);
void sxsi_detach_image(uint8_t code);

// What a reset asks in order to choose the interfaces.
bool sxsi_only_sasi_disks();  // units 0 and 1 both hold a disk of a SASI drive type
bool sxsi_scsi_in_use();

// A transfer may end inside a sector. A read is held against the size of the medium at its first sector, and
// a write at each one.
uint8_t sxsi_read_sectors(uint8_t code, uint32_t sector, byte_span buffer);
uint8_t sxsi_write_sectors(uint8_t code, uint32_t sector, byte_view bytes);

// Fills a track's length with E5h, or what is left of the medium.
uint8_t sxsi_format_track(uint8_t code, uint32_t sector);
