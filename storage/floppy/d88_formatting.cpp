// Formatting a track of a D88 image. The track is built in memory and then put into the file, whose later
// tracks move up when it needs more room. Wherever this is cut short, no other track is harmed.
#include "storage/floppy/floppy_image.h"
#include "support/files.h"

namespace {

// About what passes under the head in one turn. Sectors beyond it are dropped.
constexpr uint32_t track_capacity = 10600;

// Room for a file of many disks; a larger one is not an image to be rearranged in memory.
constexpr uint32_t largest_file = 256 * megabyte;

struct format_work {
    const fdd_drive* drive;  // null: no format is under way
    unsigned track;
    unsigned ids_received;
    unsigned sectors_stored;
    uint32_t length;
    std::array<uint8_t, track_capacity> bytes;
} work;

void store_sector(const fdd_drive& drive, sector_id id) {
    const uint32_t size = floppy_sector_size(fdc.id.n);
    if (work.length + sizeof(d88_sector_header) + size >= track_capacity) return;

    d88_sector_header header{};
    header.id = id;
    header.density = bits_if(fdc.mf == fdc_fm, d88_single_density);
    header.mode_144 = drive.header.records_144_mode() ? fdc.mode_144[fdc.drive] : 0;
    header.data_size = size;
    store_le<d88_sector_header>(&work.bytes[work.length], header);
    std::fill_n(&work.bytes[work.length + sizeof(header)], size, fdc.format_fill);
    work.length += sizeof(header) + size;
    ++work.sectors_stored;
}

// Every sector's header says how many there are.
byte_view finish_track() {
    for (uint32_t position = 0; position < work.length;) {
        auto header = load_le<d88_sector_header>(&work.bytes[position]);
        header.sectors_in_track = work.sectors_stored;
        store_le<d88_sector_header>(&work.bytes[position], header);
        position += sizeof(header) + header.data_size;
    }
    return byte_view(work.bytes).first(work.length);
}

// Where the disk's last track ends; further disks may follow it in the file. Nothing when the track table
// cannot be trusted to rearrange the file by.
std::optional<uint32_t> end_of_disk(const d88_header& header, uint64_t file_size) {
    const auto is_inside = [&](uint32_t offset) { return offset >= sizeof(header) && offset <= file_size; };
    const auto is_sound = [&](uint32_t offset) { return offset == 0 || is_inside(offset); };
    if (file_size > largest_file || !std::ranges::all_of(header.track_offset, is_sound)) return {};

    const bool size_is_sound =
        is_inside(header.image_size) && header.image_size >= std::ranges::max(header.track_offset);
    return size_is_sound ? header.image_size : file_size;
}

struct extent {
    uint32_t start;
    uint32_t end;
};

// The bytes that a track has to itself. When it has none, the place behind the nearest track before it.
extent place_of_track(const d88_header& header, unsigned track, uint32_t disk_end) {
    for (unsigned before = track + 1; before-- > 0;) {
        const uint32_t offset = header.track_offset[before];
        if (offset == 0) continue;
        const uint32_t end = d88img_next_offset(header, offset, disk_end);
        const bool is_its_own = before == track && std::ranges::count(header.track_offset, offset) == 1;
        return {is_its_own ? offset : end, end};
    }
    return {sizeof(header), sizeof(header)};
}

// Makes the track table describe a file in which `growth` more bytes stand before `position`.
void make_room(d88_header& header, uint32_t position, uint32_t growth, uint32_t disk_end) {
    for (uint32_t& offset : header.track_offset) {
        if (offset >= position) offset += growth;
    }
    header.image_size = disk_end + growth;
}

// The table names the track only once it is there.
bool write_in_place(const hostfile& file, const d88_header& header, uint32_t start, byte_view bytes) {
    const uint64_t size = hostfile_size(file);
    if (hostfile_write_at(file, start, bytes) && hostfile_write_at(file, 0, bytes_of(header))) return true;
    if (start == size && hostfile_seek(file, size, seek_from::begin) >= 0) hostfile_truncate(file);
    return false;
}

// Tracks are never moved inside the file, where a crash would leave them torn: a complete copy replaces it.
bool write_new_copy(hostfile file, std::string_view path, const d88_header& header, extent place,
                    byte_view bytes) {
    byte_vector old(hostfile_size(file));
    // Writing a byte back unchanged shows that the file is one that we may alter.
    if (!hostfile_read_at(file, 0, old) || !hostfile_write_at(file, 0, byte_view(old).first(1))) return false;
    hostfile_close(file);
    return hostfile_save_with(path, [&](const hostfile& copy) {
        return hostfile_write_all(copy, byte_view(old).first(place.start)) &&
               hostfile_write_all(copy, bytes) &&
               hostfile_write_all(copy, byte_view(old).subspan(place.end)) &&
               hostfile_write_at(copy, 0, bytes_of(header));
    });
}

// A track that shrinks keeps its room, and one without sectors becomes absent. A file that no longer has the
// drive's track table is not the disk that the guest formats.
bool d88img_write_track(const fdd_drive& drive, unsigned track, byte_view bytes) {
    const std::string_view path = drive.path;
    hostfile file = hostfile_open(path);
    d88_header header;
    if (!hostfile_read_at(file, 0, bytes_of(header)) ||
        !std::ranges::equal(bytes_of(header), bytes_of(drive.header)))
        return false;
    const uint64_t file_size = hostfile_size(file);
    const std::optional<uint32_t> disk_end = end_of_disk(header, file_size);
    if (!disk_end) return false;

    const extent place = place_of_track(header, track, *disk_end);
    const uint32_t room = place.end - place.start;
    if (bytes.size() > room) make_room(header, place.end, bytes.size() - room, *disk_end);
    header.track_offset[track] = bytes.empty() ? 0 : place.start;
    if (bytes.size() <= room || place.start == file_size)
        return write_in_place(file, header, place.start, bytes);
    return write_new_copy(std::move(file), path, header, place, bytes);
}

// The same file may be in several drives, and under several names.
void reread_track_tables() {
    d88img_forget_track();
    for (unsigned number = 0; number < floppy_drive_count; ++number) {
        fdd_drive& drive = *fdd_drive_record(number);
        if (drive.kind == floppy_kind::d88) drive.header = d88img_open(drive.path).value_or(drive.header);
    }
}

}  // namespace

bool d88img_format_start(const fdd_drive& drive) {
    const std::optional<unsigned> track = d88img_track_at(drive.header, current_cylinder());
    work = {};
    if (!track) return false;
    work.drive = &drive;
    work.track = *track;
    return true;
}

bool d88img_format_add_id(const fdd_drive& drive, sector_id id) {
    if (!d88img_format_active(drive)) return false;
    store_sector(drive, id);
    if (++work.ids_received < fdc.format_sectors) return true;

    work.drive = nullptr;
    const bool written = d88img_write_track(drive, work.track, finish_track());
    if (written) reread_track_tables();
    d88img_forget_track();
    return written;
}

bool d88img_format_active(const fdd_drive& drive) {
    return work.drive == &drive;
}

void d88img_format_abandon(const fdd_drive& drive) {
    if (d88img_format_active(drive)) work.drive = nullptr;
}
