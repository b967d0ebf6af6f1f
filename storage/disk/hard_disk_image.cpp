/*
 * Opens a hard-disk image for a unit. The file's extension and the unit's kind select a row of
 * `formats`, whose reader turns the header into a disk_geometry. Readers check only what belongs
 * to their own format, such as a signature or the start of the data; fits_a_unit then applies the
 * limits common to all of them. The unit is filled in last, so an image that is refused leaves it
 * unchanged.
 */
#include "storage/disk/hard_disk_image.h"

#include <algorithm>
#include <span>

#include "storage/disk/sxsi.h"
#include "storage/geometry_header.h"
#include "support/bits.h"
#include "support/files.h"
#include "support/path.h"
#include "support/strings.h"

namespace {

// As a header gives it, before any check.
struct disk_geometry {
    uint32_t data_offset;
    uint32_t cylinders;
    uint32_t heads;
    uint32_t sectors;
    uint32_t sector_size;
    // Worked out from the geometry unless a reader supplies a number, as read_vhd does. It uses
    // the members above, so it must stay below them.
    uint32_t total_sectors = cylinders * heads * sectors;
};

// Sectors that overlapped the header would let the guest rewrite it.
bool leaves_header_alone(uint32_t data_offset, size_t header_size) {
    // The offset may equal the header's size, which puts the data directly behind it, and may go
    // up to 64 kilobytes.
    return within(data_offset, header_size, hdimg_limits::largest_header);
}

// The header gives only the cylinders; the rest is fixed. With 75 cylinders the disk has 75 * 8 *
// 33 = 19,800 sectors.
std::optional<disk_geometry> read_thd(const hostfile& file) {
    constexpr uint32_t heads = 8;
    uint16_t cylinders;
    if (!hostfile_read_at(file, offsetof(thd_header, cylinders), bytes_of(cylinders))) return {};
    return {{sizeof(thd_header), cylinders, heads, sasi_sectors, sasi_sector_size}};
}

std::optional<disk_geometry> read_nhd(const hostfile& file) {
    nhd_header header;
    // The read has to come first: if it fails, the header holds nothing that could be tested.
    if (!hostfile_read_at(file, 0, bytes_of(header)) || str_field(header.signature) != nhd_signature ||
        !leaves_header_alone(header.data_offset, sizeof(header)))
        return {};
    return {{header.data_offset, header.cylinders, header.heads, header.sectors, header.sector_size}};
}

std::optional<disk_geometry> read_hdi(const hostfile& file) {
    // This format has no signature to compare, so apart from the extension only the numbers can
    // reject a file.
    geometry_header header;
    if (!hostfile_read_at(file, 0, bytes_of(header)) ||
        !leaves_header_alone(header.data_offset, sizeof(header)))
        return {};
    return {{header.data_offset, header.cylinders, header.heads, header.sectors, header.sector_size}};
}

std::optional<disk_geometry> read_vhd(const hostfile& file) {
    // Cuts the signature after its point, to "VHD1.", so that any digits may follow.
    constexpr std::string_view any_minor_version = vhd_signature.substr(0, vhd_signature.find('.') + 1);
    vhd_header header;
    if (!hostfile_read_at(file, 0, bytes_of(header)) ||
        !str_field(header.signature).starts_with(any_minor_version))
        return {};
    // The header's own sector total is used in place of the product of the geometry.
    return {{sizeof(header), header.cylinders, header.heads, header.sectors, header.sector_size,
             header.total_sectors}};
}

constexpr struct image_format {
    std::string_view extension;
    // Must agree with the unit, so an .hdd file does not open on an IDE unit, nor the other three
    // on a SCSI unit.
    bool is_scsi;
    std::optional<disk_geometry> (*read_header)(const hostfile&);
} formats[] = {
    {"thd", false, read_thd},
    {"nhd", false, read_nhd},
    {"hdi", false, read_hdi},
    {"hdd", true, read_vhd},
};

// The data may end early, but it starts inside the file.
bool fits_a_unit(const disk_geometry& disk, const sxsi_unit& unit, uint64_t file_size) {
    using namespace hdimg_limits;
    // Sectors of 1,024 bytes pass for SCSI units only.
    const auto sizes = unit.is_scsi() ? std::span<const uint32_t>(scsi_sector_sizes) : ide_sector_sizes;
    return within(disk.cylinders, 1, UINT16_MAX) &&
           within(disk.heads, 1, unit.is_scsi() ? most_scsi_heads : most_heads) &&
           within(disk.sectors, 1, UINT8_MAX) && std::ranges::count(sizes, disk.sector_size) != 0 &&
           within(disk.total_sectors, 1, most_sectors) && disk.data_offset <= file_size;
}

// The type is the position in sasi_drives: 8 heads and 310 cylinders give 3. Heads and cylinders
// must both match exactly, and the track layout has to be the SASI one.
uint8_t drive_type_of(const disk_geometry& disk) {
    if (disk.sectors != sasi_sectors || disk.sector_size != sasi_sector_size) return drive_type_not_sasi;
    const auto found = std::ranges::find_if(sasi_drives, [&](const sasi_drive& drive) {
        return drive.heads == disk.heads && drive.cylinders == disk.cylinders;
    });
    return found == std::end(sasi_drives) ? drive_type_not_sasi : found - sasi_drives;
}

}  // namespace

bool hdimg_open(sxsi_unit& unit, std::string_view path) {
    const auto format = std::ranges::find_if(formats, [&](const image_format& each) {
        return each.is_scsi == unit.is_scsi() && path_has_extension(path, each.extension);
    });
    if (format == std::end(formats)) return false;
    hostfile file = hostfile_open(path);
    const std::optional<disk_geometry> disk = format->read_header(file);
    if (!disk || !fits_a_unit(*disk, unit, hostfile_size(file))) return false;

    // Nothing can be refused from here on, so the unit is not left half described.
    unit.file = std::move(file);
    unit.total_sectors = disk->total_sectors;
    unit.cylinders = disk->cylinders;
    unit.sector_size = disk->sector_size;
    unit.sectors = disk->sectors;
    unit.heads = disk->heads;
    unit.drive_type = drive_type_of(*disk);
    unit.data_offset = disk->data_offset;
    return true;
}
