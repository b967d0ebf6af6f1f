// Floppy images that hold nothing but their sectors, in order and all of one size: FDI, which has a header in
// front, and plain dumps, which are known by their size.
#include <bit>

#include "storage/floppy/floppy_image.h"
#include "storage/geometry_header.h"
#include "support/bits.h"
#include "support/files.h"

namespace {

using enum floppy_mode;

constexpr fixed_geometry plain_geometries[] = {
    {0, 160, 15, 2, hd_1m, false},
    {0, 154, 8, 3, hd_1m, false},
    {0, 160, 18, 2, hd_1m, true},
};

// An FDI header's media type is the disk's BIOS device type.
constexpr uint32_t fdi_class_mask = 0xF0;
constexpr struct fdi_class {
    uint8_t type;
    floppy_mode mode;
    bool is_144;
} fdi_classes[] = {
    {0x10, dd_640k, false}, {0x70, dd_640k, false}, {0xF0, dd_640k, false}, {0x30, hd_1m, true},
    {0xB0, hd_1m, true},    {0x90, hd_1m, false},   {0x50, none, false},    {0xD0, none, false},
};

uint64_t file_size_of(const fixed_geometry& geometry) {
    return geometry.data_offset +
           uint64_t{floppy_sector_size(geometry.n)} * geometry.tracks * geometry.sectors;
}

// A header that the first sector overlapped could be rewritten by the guest.
bool describes_a_floppy(const geometry_header& header) {
    return header.data_offset >= sizeof(header) && std::has_single_bit(header.sector_size) &&
           within(header.sector_size, 128, 16 * kilobyte) && within(header.sectors, 1, UINT8_MAX) &&
           header.heads == 2 && within(header.cylinders, 1, INT8_MAX);
}

bool check_media(const fdd_drive& drive) {
    return drive.geometry.mode == fdc.mode;
}

bool check_cylinder(const fdd_drive& drive) {
    return check_media(drive) && drive.geometry.is_144 == drive_is_in_144_mode() &&
           current_cylinder() < drive.geometry.tracks / 2;
}

// The ID's cylinder and head are not looked at: the sector is the one under the head.
bool check_sector(const fdd_drive& drive) {
    if (!check_cylinder(drive)) return report_status(disk_status::no_address_mark);
    const bool is_on_track = fdc.id.r >= 1 && fdc.id.r <= drive.geometry.sectors;
    if (!is_on_track || (fdc.mf != fdc_mfm && fdc.mf != fdc_any_density))
        return report_status(disk_status::no_data);
    return true;
}

uint64_t sector_position(const fixed_geometry& geometry) {
    const uint64_t track = current_cylinder() * 2 + fdc.head;
    return geometry.data_offset + (track * geometry.sectors + fdc.id.r - 1) * floppy_sector_size(geometry.n);
}

// Moves the addressed sector between the buffer and the file that `open` gives.
bool transfer_sector(const fdd_drive& drive, auto open, auto move, uint8_t host_failure) {
    if (fdc.id.n != drive.geometry.n) return report_status(disk_status::no_data);
    const byte_span data = byte_span(fdc.buffer).first(floppy_sector_size(fdc.id.n));
    // A file of another size is some other file, put in the image's place since it was inserted.
    const hostfile file = open(drive.path);
    if (hostfile_size(file) != file_size_of(drive.geometry) ||
        !move(file, sector_position(drive.geometry), data))
        return report_status(host_failure);
    fdc.bytes_left = data.size();
    return report_status(disk_status::ok);
}

bool read_sector(const fdd_drive& drive) {
    return check_sector(drive) &&
           transfer_sector(drive, hostfile_open_read, hostfile_read_at, disk_status::no_address_mark);
}

bool write_sector(const fdd_drive& drive) {
    if (!check_sector(drive)) return false;
    if (drive.read_only) return report_status(disk_status::not_writable);
    return transfer_sector(drive, hostfile_open, hostfile_write_at, disk_status::no_data);
}

bool read_next_id(const fdd_drive& drive) {
    if (fdc.read_id_index >= drive.geometry.sectors) fdc.read_id_index = 0;
    if (fdc.mf == fdc_fm || drive.geometry.is_144 != drive_is_in_144_mode())
        return report_status(disk_status::no_address_mark);
    fdc.id = {current_cylinder(), fdc.head, ++fdc.read_id_index, drive.geometry.n};
    return report_status(disk_status::ok);
}

}  // namespace

constinit const floppy_operations rawimg_operations{check_media, check_cylinder, check_sector,
                                                    read_sector, write_sector,   read_next_id};

std::optional<fixed_geometry> rawimg_open_fdi(std::string_view path) {
    const hostfile file = hostfile_open_read(path);
    geometry_header header;
    if (!hostfile_read_at(file, 0, bytes_of(header)) || !describes_a_floppy(header)) return {};
    const auto media = std::ranges::find(fdi_classes, header.type & fdi_class_mask, &fdi_class::type);
    if (media == std::end(fdi_classes)) return {};

    const fixed_geometry geometry{.data_offset = header.data_offset,
                                  .tracks = low_byte(header.cylinders * 2),
                                  .sectors = low_byte(header.sectors),
                                  .n = low_byte(std::countr_zero(header.sector_size / 128)),
                                  .mode = media->mode,
                                  .is_144 = media->is_144};
    if (file_size_of(geometry) != hostfile_size(file)) return {};
    return geometry;
}

std::optional<fixed_geometry> rawimg_open_plain(std::string_view path) {
    const auto found =
        std::ranges::find(plain_geometries, hostfile_size(hostfile_open_read(path)), file_size_of);
    if (found == std::end(plain_geometries)) return {};
    return *found;
}
