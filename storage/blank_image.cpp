/*
 * Creates new floppy and hard-disk images. The hard-disk functions check the size or type, fill in
 * a header and pass it in a blank_disk to create_hard_disk, which writes the file from front to
 * back. NHD and HDI files get their full length at once, while THD and VHD files stop after the
 * boot area. A D88 image is nothing but its header.
 */
#include "storage/blank_image.h"

#include "storage/disk/hard_disk_image.h"
#include "storage/geometry_header.h"
#include "support/files.h"
#include "support/sjis.h"

namespace {

constexpr uint8_t boot_program[] = {
#include "storage/disk/rom/unformatted.bytes"
};

constexpr uint32_t boot_area_size = kilobyte;
constexpr uint16_t boot_mark = 0xAA55;
// With 8 heads, 17 sectors and 512 bytes, 15 cylinders make 1,044,480 bytes, just under a
// megabyte.
constexpr uint32_t cylinders_per_megabyte = 15;  // of THD and NHD

// Reuses one buffer of at most a megabyte, so a large disk needs little memory. Two and a half
// megabytes go out as pieces of 1, 1 and 0.5; a count of zero writes nothing and succeeds.
bool newimg_write_zeros(const hostfile& file, uint32_t count) {
    const byte_vector zeros(std::min(count, megabyte));
    for (byte_view piece; !(piece = clipped(byte_view(zeros), 0, count)).empty(); count -= piece.size()) {
        if (!hostfile_write_all(file, piece)) return false;
    }
    return true;
}

// The boot area, and zeros after it up to `data_size`.
bool newimg_write_ipl(const hostfile& file, uint32_t sector_size, uint32_t data_size) {
    // Starts as zeros, so the gap between the program and the mark is blank.
    std::array<uint8_t, boot_area_size> area{};
    std::ranges::copy(boot_program, area.begin());
    // The mark closes the first sector, not the boot area: it lies at offset 254 with 256-byte
    // sectors and at 510 with 512-byte ones.
    write_le<uint16_t>(area, sector_size - sizeof(boot_mark), boot_mark);
    // The data size must not be smaller than the boot area, because the subtraction is unsigned.
    return hostfile_write_all(file, area) && newimg_write_zeros(file, data_size - area.size());
}

// Only views the header, which must therefore live until create_hard_disk returns.
struct blank_disk {
    byte_view header;
    uint32_t sector_size;
    uint32_t data_size = boot_area_size;  // the file grows as the guest formats it
    // By default the data follows the header directly. This member reads `header`, so it has to
    // stay declared after it.
    uint32_t data_offset = static_cast<uint32_t>(header.size());
};

bool create_hard_disk(std::string_view path, const blank_disk& disk) {
    // Header, filler up to the data's offset, then the data. The first write that fails stops the
    // rest and makes the result false.
    return hostfile_save_with(path, [&](const hostfile& file) {
        return hostfile_write_all(file, disk.header) &&
               newimg_write_zeros(file, disk.data_offset - disk.header.size()) &&
               newimg_write_ipl(file, disk.sector_size, disk.data_size);
    });
}

}  // namespace

bool newimg_create_d88(std::string_view path, uint8_t media, std::string_view disk_name) {
    d88_header header{};
    sjis_copy(header.name, disk_name);
    header.media = media;
    header.image_size = sizeof(header);
    return hostfile_save(path, bytes_of(header));
}

bool newimg_create_thd(std::string_view path, unsigned megabytes) {
    if (!newimg_thd_sizes.has(megabytes)) return false;
    thd_header header{};
    // At most 256 * 15 = 3,840, which fits the header's 16-bit field.
    header.cylinders = megabytes * cylinders_per_megabyte;
    return create_hard_disk(path, {bytes_of(header), sasi_sector_size});
}

bool newimg_create_nhd(std::string_view path, unsigned megabytes) {
    if (!newimg_nhd_sizes.has(megabytes)) return false;
    nhd_header header{};
    sjis_copy(header.signature, nhd_signature);
    header.data_offset = sizeof(header);
    header.cylinders = megabytes * cylinders_per_megabyte;
    header.heads = 8;
    header.sectors = 17;
    header.sector_size = 512;
    // The largest image, 512 megabytes, has 7,680 cylinders and 534,773,760 bytes, so 32 bits are
    // enough.
    const uint32_t size = header.cylinders * header.heads * header.sectors * header.sector_size;
    return create_hard_disk(path, {bytes_of(header), header.sector_size, size});
}

bool newimg_create_hdi(std::string_view path, unsigned sasi_type) {
    // Only the low three bits count, so 9 means type 1. That leaves 7 as the one value without a
    // drive, which the next line refuses.
    sasi_type = bit_field(sasi_type, 0, 3);
    if (sasi_type >= std::size(sasi_drives)) return false;
    const auto [heads, cylinders] = sasi_drives[sasi_type];
    // Type 0 has 4 heads and 153 cylinders, which makes 5,170,176 bytes of data behind the 4,096
    // bytes kept for the header.
    const geometry_header header{.reserved = 0,
                                 .type = 0,
                                 .data_offset = 4 * kilobyte,
                                 .data_size = cylinders * heads * sasi_sectors * sasi_sector_size,
                                 .sector_size = sasi_sector_size,
                                 .sectors = sasi_sectors,
                                 .heads = heads,
                                 .cylinders = cylinders};
    return create_hard_disk(path,
                            {bytes_of(header), header.sector_size, header.data_size, header.data_offset});
}

bool newimg_create_vhd(std::string_view path, unsigned megabytes) {
    if (!newimg_vhd_sizes.has(megabytes)) return false;
    vhd_header header{};
    sjis_copy(header.signature, vhd_signature);
    header.megabytes = megabytes;
    header.sector_size = 256;
    header.sectors = 32;
    header.heads = 8;
    // A megabyte is 4,096 sectors, or 16 cylinders of 8 * 32 sectors, so the division leaves no
    // remainder.
    header.total_sectors = megabytes * megabyte / header.sector_size;
    header.cylinders = header.total_sectors / (header.sectors * header.heads);
    return create_hard_disk(path, {bytes_of(header), header.sector_size});
}
