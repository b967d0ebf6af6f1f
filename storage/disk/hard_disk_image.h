// Hard-disk images: a header with the geometry, then the sectors in order. The extension tells the format.
//
//   .thd .nhd .hdi  IDE and SASI units      .hdd (VHD)  SCSI units
//
// A file may be shorter than its disk. The missing sectors cannot be read until they are written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct sxsi_unit;

struct thd_header {
    uint16_t cylinders;
    uint8_t reserved[254];
};
static_assert(sizeof(thd_header) == 256);

inline constexpr std::string_view nhd_signature = "T98HDDIMAGE.R0";

struct nhd_header {
    std::array<char, 16> signature;
    std::array<char, 256> comment;
    uint32_t data_offset;
    uint32_t cylinders;
    uint16_t heads;
    uint16_t sectors;
    uint16_t sector_size;
    uint8_t reserved[226];
};
static_assert(sizeof(nhd_header) == 512);

inline constexpr std::string_view vhd_signature = "VHD1.00";

struct vhd_header {
    std::array<char, 8> signature;
    uint8_t reserved0[132];
    uint16_t megabytes;
    uint16_t sector_size;
    uint8_t sectors;
    uint8_t heads;
    uint16_t cylinders;
    uint32_t total_sectors;
    uint8_t reserved1[68];
};
static_assert(sizeof(vhd_header) == 220);

// Every SASI drive has these tracks, and so has a THD image.
inline constexpr uint32_t sasi_sectors = 33;
inline constexpr uint32_t sasi_sector_size = 256;

// By drive type.
inline constexpr struct sasi_drive {
    uint32_t heads;
    uint32_t cylinders;
} sasi_drives[] = {{4, 153}, {4, 310}, {6, 310}, {8, 310}, {4, 615}, {6, 615}, {8, 615}};

// What a disk can be. The BIOS numbers sectors with 24 bits (DL:CX). Units 00h-03h are SASI disks, of
// 256-byte sectors, or IDE disks, of 256 or 512; SCSI carries sectors of 1,024 bytes as well. The SCSI BIOS
// keeps a unit's heads in four bits, beside the high bits of its cylinders. A real header, whose length is
// the data's offset, is a few kilobytes at most.
namespace hdimg_limits {
inline constexpr uint32_t most_sectors = 1 << 24;
inline constexpr uint32_t most_heads = 255;
inline constexpr uint32_t most_scsi_heads = 15;
inline constexpr uint32_t largest_header = 64 * 1024;
inline constexpr std::array<uint32_t, 2> ide_sector_sizes{256, 512};
inline constexpr std::array<uint32_t, 3> scsi_sector_sizes{256, 512, 1024};
}  // namespace hdimg_limits

// Fills the unit's description of its image. A header that no disk could have is refused.
[[nodiscard]] bool hdimg_open(sxsi_unit& unit, std::string_view path);
