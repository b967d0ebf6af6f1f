// The D88 file format: a header with a table of tracks, and in each track its sectors one after another, each
// behind a header of its own.
#pragma once

#include <array>
#include <cstdint>

#include "storage/floppy/fdc.h"

// The high nibble of the media byte.
enum class d88_class : uint8_t { disk_2d, disk_2dd, disk_2hd };

// Whole media bytes.
inline constexpr uint8_t d88_media_2d = 0x00;
inline constexpr uint8_t d88_media_2dd = 0x10;
inline constexpr uint8_t d88_media_2hd = 0x20;
inline constexpr uint8_t d88_media_2hd_144 = 0x21;

inline constexpr uint8_t d88_write_protected = 0x10;

struct d88_header {
    std::array<char, 17> name;
    uint8_t reserved[9];
    uint8_t protection;
    uint8_t media;
    uint32_t image_size;
    std::array<uint32_t, 164> track_offset;  // by cylinder x 2 + head; 0: absent

    d88_class media_class() const { return static_cast<d88_class>(media >> 4); }

    // Whether each sector says in which of a 2HD drive's two modes it was written.
    bool records_144_mode() const { return media_class() == d88_class::disk_2hd && (media & 0x0F) != 0; }
};
static_assert(sizeof(d88_header) == 688);

inline constexpr uint8_t d88_single_density = 0x40;

struct d88_sector_header {
    sector_id id;
    uint16_t sectors_in_track;
    uint8_t density;
    uint8_t deleted;
    uint8_t status;  // the disk_status that reading it gives
    uint8_t reserved[4];
    uint8_t mode_144;
    uint16_t data_size;  // need not be the size that the ID declares
};
static_assert(sizeof(d88_sector_header) == 16);
