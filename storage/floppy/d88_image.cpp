// Reading and writing the sectors of a D88 image. One track, of whichever drive was used last, is kept in
// memory; a write goes to the file first and to that copy second.
#include "storage/floppy/floppy_image.h"
#include "support/files.h"

namespace {

constexpr uint32_t longest_track = 0x6000;
constexpr unsigned most_sectors = 40;

struct track_cache {
    const fdd_drive* owner;  // null: empty
    unsigned position;       // cylinder x 2 + head, as the drive counts them
    floppy_mode mode;
    uint32_t file_offset;
    uint32_t size;
    std::array<uint8_t, longest_track> bytes;
} cache;

struct cached_sector {
    unsigned index;  // in the track
    uint32_t data_position;
    d88_sector_header header;

    // As much of it as was loaded, and as the addressed ID's size code asks for.
    byte_span data() const {
        return clipped(byte_span(cache.bytes).first(cache.size), data_position,
                       std::min<uint32_t>(header.data_size, floppy_sector_size(fdc.id.n)));
    }

    bool is_last() const { return index + 1 >= header.sectors_in_track; }
};

bool suits_drive_modes(const d88_header& header) {
    switch (header.media_class()) {
    case d88_class::disk_2d:
    case d88_class::disk_2dd: return fdc.mode == floppy_mode::dd_640k && !drive_is_in_144_mode();
    case d88_class::disk_2hd:
        return fdc.mode == floppy_mode::hd_1m && (header.records_144_mode() || !drive_is_in_144_mode());
    default: return false;
    }
}

// Makes the track under the head the cached one.
bool d88img_load_track(const fdd_drive& drive) {
    const unsigned position = current_cylinder() * 2 + fdc.head;
    if (cache.owner == &drive && cache.position == position && cache.mode == fdc.mode) return true;

    cache.owner = nullptr;
    const std::optional<unsigned> track = d88img_track_at(drive.header, current_cylinder());
    const uint32_t start = track ? drive.header.track_offset[*track] : 0;
    if (start == 0) return false;

    const uint32_t end = d88img_next_offset(drive.header, start, drive.header.image_size);
    cache.size = std::min(end - start, longest_track);
    if (!hostfile_read_at(hostfile_open_read(drive.path), start, byte_span(cache.bytes).first(cache.size)))
        return false;
    cache.owner = &drive;
    cache.position = position;
    cache.mode = fdc.mode;
    cache.file_offset = start;
    return true;
}

std::optional<cached_sector> sector_at(unsigned index, uint32_t position) {
    if (index == most_sectors || !range_fits(position, sizeof(d88_sector_header), cache.size)) return {};
    return {{index, position + uint32_t{sizeof(d88_sector_header)},
             load_le<d88_sector_header>(&cache.bytes[position])}};
}

std::optional<cached_sector> first_sector() {
    return sector_at(0, 0);
}

std::optional<cached_sector> sector_after(const cached_sector& sector) {
    if (sector.is_last()) return {};
    return sector_at(sector.index + 1, sector.data_position + sector.header.data_size);
}

// A 2HD drive sees only the sectors that were written in its present mode.
bool is_visible(const fdd_drive& drive, const cached_sector& sector) {
    return fdc.mode_144[fdc.drive] == (drive.header.records_144_mode() ? sector.header.mode_144 : 0);
}

bool has_wanted_density(const cached_sector& sector) {
    return fdc.mf == fdc_any_density || ((fdc.mf ^ sector.header.density) & d88_single_density);
}

std::optional<cached_sector> d88img_find_sector(const fdd_drive& drive) {
    for (auto sector = first_sector(); sector; sector = sector_after(*sector)) {
        if (!range_fits(sector->data_position, floppy_sector_size(fdc.id.n), longest_track)) break;
        if (sector->header.id == fdc.id && is_visible(drive, *sector)) return sector;
    }
    return {};
}

bool check_media(const fdd_drive& drive) {
    return suits_drive_modes(drive.header);
}

bool check_sector(const fdd_drive& drive) {
    return d88img_load_track(drive) && d88img_find_sector(drive);
}

bool read_sector(const fdd_drive& drive) {
    if (!d88img_load_track(drive)) return report_status(disk_status::no_address_mark);
    const std::optional<cached_sector> sector = d88img_find_sector(drive);
    if (!sector || !has_wanted_density(*sector)) return report_status(disk_status::no_data);

    fdc.bytes_left = floppy_sector_size(fdc.id.n);
    std::fill_n(fdc.buffer.begin(), fdc.bytes_left, 0);
    std::ranges::copy(sector->data(), fdc.buffer.begin());
    fdd_last_status = sector->header.status;  // a damaged sector still delivers its bytes
    return true;
}

// Since the track was read, the file may have been replaced or rearranged by someone else.
bool write_through(const fdd_drive& drive, const cached_sector& sector, byte_view bytes) {
    const hostfile file = hostfile_open(drive.path);
    const uint64_t position = uint64_t{cache.file_offset} + sector.data_position;
    d88_sector_header found;
    return hostfile_read_at(file, position - sizeof(found), bytes_of(found)) &&
           std::ranges::equal(bytes_of(found), bytes_of(sector.header)) &&
           hostfile_write_at(file, position, bytes);
}

bool write_sector(const fdd_drive& drive) {
    if (!d88img_load_track(drive)) return report_status(disk_status::no_address_mark);
    const std::optional<cached_sector> sector = d88img_find_sector(drive);
    if (!sector) return report_status(disk_status::no_data);

    // A sector that claims more bytes than its track has would run into the next track.
    const byte_view bytes =
        clipped(byte_view(fdc.buffer).first(floppy_sector_size(fdc.id.n)), 0, sector->header.data_size);
    if (bytes.size() > sector->data().size() || !write_through(drive, *sector, bytes)) {
        d88img_forget_track();
        return report_status(disk_status::no_data);
    }
    std::ranges::copy(bytes, sector->data().begin());
    return report_status(disk_status::ok);
}

bool read_next_id(const fdd_drive& drive) {
    if (!d88img_load_track(drive)) return report_status(disk_status::no_address_mark);
    for (auto sector = first_sector(); sector; sector = sector_after(*sector)) {
        if (sector->index != fdc.read_id_index || !is_visible(drive, *sector)) continue;
        fdc.id = sector->header.id;
        fdc.read_id_index = sector->is_last() ? 0 : sector->index + 1;
        if (has_wanted_density(*sector)) return report_status(disk_status::ok);
    }
    fdc.read_id_index = 0;
    return report_status(disk_status::no_address_mark);
}

}  // namespace

constinit const floppy_operations d88img_operations{check_media, d88img_load_track, check_sector,
                                                    read_sector, write_sector,      read_next_id};

std::optional<d88_header> d88img_open(std::string_view path) {
    d88_header header;
    if (!hostfile_read_at(hostfile_open_read(path), 0, bytes_of(header))) return {};
    return header;
}

std::optional<unsigned> d88img_track_at(const d88_header& header, unsigned cylinder) {
    if (cylinder * 2 >= header.track_offset.size() || !suits_drive_modes(header)) return {};
    if (header.media_class() == d88_class::disk_2d) {
        // Its tracks are twice as far apart as the drive's steps.
        if (cylinder % 2 != 0) return {};
        cylinder /= 2;
    }
    return cylinder * 2 + fdc.head;
}

uint32_t d88img_next_offset(const d88_header& header, uint32_t offset, uint32_t end) {
    std::optional<uint32_t> next;
    for (const uint32_t each : header.track_offset) {
        if (each > offset) next = std::min(each, next.value_or(each));
    }
    // Old images have a table of 160 tracks, so that their first sector's header reads as four more offsets.
    return end > offset ? std::min(next.value_or(end), end) : next.value_or(end);
}

void d88img_forget_track() {
    cache.owner = nullptr;
}
