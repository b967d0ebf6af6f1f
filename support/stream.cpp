/*
 * Gives host files and archive members one set of read, write and seek calls. The first "#" in a
 * path decides which it is: what precedes it is opened as the archive, the rest is looked up
 * inside. A host file keeps its own position; for a member, `position` is the only record of it,
 * and reading and seeking both update it.
 */
#include "support/stream.h"

#include "support/files.h"
#include "support/sjis.h"

namespace {

size_t find_member_mark(std::string_view path) {
    return sjis_find_char(path, "#");
}

std::optional<stream> stream_over(hostfile file) {
    if (!file) return {};
    return stream{std::move(file)};
}

}  // namespace

std::optional<stream> stream_open_read(std::string_view path) {
    const size_t mark = find_member_mark(path);
    std::optional<stream> opened = stream_over(hostfile_open_read(path.substr(0, mark)));
    if (!opened || mark == path.npos) return opened;

    opened->member = zip_find_member(opened->file, path.substr(mark + 1));
    if (!opened->member) return {};
    if (opened->member->deflated) opened->inflater = std::make_unique<zip_inflater>(*opened->member);
    return opened;
}

std::optional<stream> stream_create(std::string_view path) {
    if (find_member_mark(path) != path.npos) return {};
    return stream_over(hostfile_create(path));
}

size_t stream_read(stream& from, byte_span buffer) {
    if (!from.member) return hostfile_read(from.file, buffer);

    // Seeking keeps the position within the member, so this difference cannot go below zero.
    buffer = clipped(buffer, 0, from.member->size - from.position);
    size_t count = 0;
    if (from.inflater) {
        // The position is passed on every read, so a seek has only to change the number.
        count = from.inflater->read(from.file, from.position, buffer);
    } else if (hostfile_read_at(from.file, from.member->data_offset + from.position, buffer)) {
        count = buffer.size();
    }
    from.position += count;
    return count;
}

size_t stream_write(stream& to, byte_view bytes) {
    return to.member || bytes.empty() ? 0 : hostfile_write(to.file, bytes);
}

int64_t stream_seek(stream& in, int64_t offset, seek_from origin) {
    if (!in.member) return hostfile_seek(in.file, offset, origin);

    const int64_t size = in.member->size;
    // Indexed by the value of `origin`, so the order must match that of seek_from.
    const int64_t bases[] = {0, static_cast<int64_t>(in.position), size};
    const int64_t base = bases[static_cast<int>(origin)];
    // The offset is clamped before the addition, so a huge one cannot overflow. From 40 in a
    // member of 100 bytes, +90 becomes +60.
    in.position = base + std::clamp(offset, -base, size - base);
    return static_cast<int64_t>(in.position);
}

std::optional<uint32_t> stream_attributes(std::string_view path) {
    if (find_member_mark(path) == path.npos) return hostfile_attributes(path);
    if (!stream_open_read(path)) return {};
    return file_attribute::archive | file_attribute::read_only;
}
