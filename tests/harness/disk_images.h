// Disk images for tests, laid out byte by byte without the help of the code that reads them.
#pragma once

#include <cstdint>

#include "support/bytes.h"

struct floppy_layout {
    unsigned cylinders;
    unsigned sectors;
    uint8_t n;  // sectors of 128 << n bytes
    uint8_t d88_media;
    uint8_t fdi_media;

    unsigned sector_size() const { return 128u << n; }
    size_t size() const { return size_t{cylinders} * 2 * sectors * sector_size(); }

    // Where a sector, counted from 1, lies in the disk's contents.
    size_t offset(unsigned cylinder, unsigned head, unsigned sector) const {
        return ((cylinder * 2 + head) * sectors + sector - 1) * size_t{sector_size()};
    }
};
inline constexpr floppy_layout floppy_2d{40, 16, 1, 0x00, 0x50};
inline constexpr floppy_layout floppy_2dd{80, 8, 2, 0x10, 0x10};
inline constexpr floppy_layout floppy_2hd{77, 8, 3, 0x20, 0x90};
inline constexpr floppy_layout floppy_2hc{80, 15, 2, 0x20, 0x90};
inline constexpr floppy_layout floppy_144{80, 18, 2, 0x21, 0x30};

// `contents` are the disk's sectors in order, from the boot sector on; zeros make up the rest. The file names
// that go with these end in ".hdm" (or anything else), ".fdi" and ".d88".
byte_vector plain_floppy_image(byte_view contents, const floppy_layout& layout = floppy_2hd);
byte_vector fdi_image(byte_view contents, const floppy_layout& layout = floppy_2hd);
byte_vector d88_image(byte_view contents, const floppy_layout& layout = floppy_2hd);

struct hard_disk_layout {
    unsigned cylinders;
    unsigned heads;
    unsigned sectors;
    unsigned sector_size;

    unsigned total_sectors() const { return cylinders * heads * sectors; }
};
inline constexpr hard_disk_layout small_hard_disk{10, 4, 16, 512};
inline constexpr hard_disk_layout sasi_5mb_disk{153, 4, 33, 256};  // two of these select the SASI interface

// Likewise, but the file ends after its first megabyte, or where `contents` do if that is later.
// ".hdi", ".nhd" and ".thd" are for HDDFILE, and ".hdd" for SCSIHDD.
byte_vector hdi_image(byte_view contents, const hard_disk_layout& layout = small_hard_disk);
byte_vector nhd_image(byte_view contents, const hard_disk_layout& layout = small_hard_disk);
byte_vector thd_image(byte_view contents, unsigned cylinders = 10);  // 8 heads, 33 sectors of 256 bytes
byte_vector vhd_image(byte_view contents, const hard_disk_layout& layout = small_hard_disk);

// The image with the 32-bit field at `offset` of its header changed.
byte_vector with_field(byte_vector image, size_t offset, uint32_t value);

// An ISO image of `contents`, with a volume descriptor put into sector 16, and the same as raw frames.
byte_vector iso_image(byte_view contents);
byte_vector raw_cd_image(byte_view iso);
