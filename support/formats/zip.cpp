/*
 * Finds a member of a ZIP archive and unpacks deflated data from any position with zlib. A lookup
 * goes from the end record to the central directory, and from the matching entry to the member's
 * local header, which settles where the data starts. The result holds only offsets and sizes, so
 * each read is given the archive again. Between reads the inflater keeps one decoder, whose
 * total_out is the position reached in the unpacked data and total_in the packed bytes used up.
 */
#include "support/formats/zip.h"

#include <zlib.h>

#include <array>

#include "support/files.h"

namespace {

#pragma pack(push, 1)
struct end_record {
    static constexpr uint32_t magic = 0x06054B50;
    uint32_t signature;
    uint16_t disk, directory_disk, entries_on_disk, entries;
    uint32_t directory_size, directory_offset;
    uint16_t comment_length;
};

// The fields that a directory entry and a local header have in common.
struct member_fields {
    uint16_t version_needed, flags, method, time, date;
    uint32_t crc, packed_size, size;
    uint16_t name_length, extra_length;
};

struct directory_entry {
    static constexpr uint32_t magic = 0x02014B50;
    uint32_t signature;
    uint16_t version_made;
    member_fields member;
    uint16_t comment_length, disk, internal_attributes;
    uint32_t external_attributes, local_header_offset;
};

struct local_header {
    static constexpr uint32_t magic = 0x04034B50;
    uint32_t signature;
    member_fields member;
};
#pragma pack(pop)
static_assert(sizeof(end_record) == 22 && sizeof(directory_entry) == 46 && sizeof(local_header) == 30);

constexpr uint16_t method_stored = 0;
constexpr uint16_t method_deflated = 8;
constexpr uint16_t flag_sizes_follow_data = 0x08;
constexpr size_t buffer_size = 8192;

// Only the archive's comment, of 64 KB at most, can follow the end record.
std::optional<end_record> find_end_record(const hostfile& archive) {
    const uint64_t size = hostfile_size(archive);
    byte_vector tail(std::min<uint64_t>(size, sizeof(end_record) + UINT16_MAX));
    if (!hostfile_read_at(archive, size - tail.size(), tail)) return {};
    // Searched from the end backwards. At the last 21 offsets a record does not fit and reads as
    // zeros, which cannot match the signature.
    for (size_t offset = tail.size(); offset-- > 0;) {
        const auto end = read_le<end_record>(tail, offset);
        if (end.signature == end_record::magic) return end;
    }
    return {};
}

// Empty when the file is no usable archive.
byte_vector read_directory(const hostfile& archive) {
    const std::optional<end_record> end = find_end_record(archive);
    if (!end || end->disk != 0 || end->directory_disk != 0 || end->entries_on_disk != end->entries) return {};
    // Checked before the allocation, so a false size cannot ask for more memory than the archive
    // is long.
    if (!range_fits(end->directory_offset, end->directory_size, hostfile_size(archive))) return {};
    byte_vector directory(end->directory_size);
    if (!hostfile_read_at(archive, end->directory_offset, directory)) return {};
    return directory;
}

std::optional<zip_member> locate_data(const hostfile& archive, const directory_entry& entry) {
    local_header header;
    if (!hostfile_read_at(archive, entry.local_header_offset, bytes_of(header))) return {};
    const member_fields& local = header.member;
    const member_fields& central = entry.member;
    if (header.signature != local_header::magic || local.method != central.method) return {};

    const bool headers_agree =
        local.crc == central.crc && local.packed_size == central.packed_size && local.size == central.size;
    // With this flag the local header may lack the checksum and sizes, which then follow the data;
    // the directory's values are used in any case.
    if (!headers_agree && !(local.flags & flag_sizes_follow_data)) return {};

    const bool deflated = central.method == method_deflated;
    if (!deflated && (central.method != method_stored || central.packed_size != central.size)) return {};

    // The local header's own lengths count, since its extra field may differ from the directory's.
    // A header at 1000 with a name of 8 bytes and 20 extra bytes puts the data at 1000 + 30 + 8 +
    // 20 = 1058.
    const uint64_t offset =
        entry.local_header_offset + sizeof(header) + local.name_length + local.extra_length;
    if (!range_fits(offset, central.packed_size, hostfile_size(archive))) return {};
    return zip_member{offset, central.packed_size, central.size, deflated};
}

}  // namespace

std::optional<zip_member> zip_find_member(const hostfile& archive, std::string_view name) {
    const byte_vector directory = read_directory(archive);
    for (byte_reader reader(directory);;) {
        const auto entry = reader.read<directory_entry>();
        const std::string_view entry_name = text_of_bytes(reader.take(entry.member.name_length));
        reader.take(entry.member.extra_length + entry.comment_length);
        // Also ends the search after the last entry, where the reader runs dry and `ok` turns
        // false.
        if (!reader.ok() || entry.signature != directory_entry::magic) return {};
        if (entry_name == name) return locate_data(archive, entry);
    }
}

struct zip_inflater::decoder {
    // Negative window bits select raw deflate data, without zlib's header and checksum, as ZIP
    // stores it.
    decoder() { status = inflateInit2(&z, -MAX_WBITS); }
    ~decoder() { inflateEnd(&z); }

    z_stream z{};
    int status;
    std::array<uint8_t, buffer_size> input;
};

zip_inflater::zip_inflater(const zip_member& member)
    : member_(member), decoder_(std::make_unique<decoder>()) {}

// Defined here because the unique_ptr needs the complete decoder type to delete it.
zip_inflater::~zip_inflater() = default;

size_t zip_inflater::read(const hostfile& archive, uint64_t position, byte_span buffer) {
    // Inflating only runs forwards, so an earlier position needs a fresh decoder and the loop
    // below unpacks up to it again. Going on from 10000 to 20000 discards 8192 bytes, then 1808.
    if (position < decoder_->z.total_out) decoder_ = std::make_unique<decoder>();
    while (decoder_->z.total_out < position) {
        std::array<uint8_t, buffer_size> skipped;
        // No progress means the member has ended or failed; without this return the loop would
        // never finish.
        if (inflate_next(archive, clipped(byte_span(skipped), 0, position - decoder_->z.total_out)) == 0)
            return 0;
    }
    return inflate_next(archive, buffer);
}

size_t zip_inflater::inflate_next(const hostfile& archive, byte_span buffer) {
    z_stream& z = decoder_->z;
    z.next_out = buffer.data();
    z.avail_out = buffer.size();
    // The status outlives the call: after the stream's end or an error, later reads give 0 bytes
    // until the decoder is replaced.
    while (z.avail_out > 0 && decoder_->status == Z_OK) {
        if (z.avail_in == 0) {
            // Input stops at the member's packed size. When none is left, inflate reports an error
            // status once it can make no progress, which ends the loop.
            const byte_span input = clipped(byte_span(decoder_->input), 0, member_.packed_size - z.total_in);
            if (!hostfile_read_at(archive, member_.data_offset + z.total_in, input)) break;
            z.next_in = input.data();
            z.avail_in = input.size();
        }
        decoder_->status = inflate(&z, Z_SYNC_FLUSH);
    }
    return buffer.size() - z.avail_out;
}
