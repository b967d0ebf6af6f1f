/*
 * Builds state files in memory and takes them apart again. A writer starts with `statefile_begin`,
 * appends sections and must close with `statefile_finish`, because `statefile_split` rejects a
 * file without the end mark. Within a section, devices append to `written` and consume `stored` in
 * the same order, as nothing marks where one item ends. Disk images are stored as path and time
 * stamp, not as contents.
 */
#include "machine/core/statefile_io.h"

#include "support/bits.h"
#include "support/host/file.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

constexpr struct {
    char program[16] = "Veskamorenta II";
    char creator[28] = "create by VKZ.EXE";
    uint32_t version = 0x32A;
} file_header;
// The header is written and compared as raw bytes, so its layout must not shift; a file with
// another version number is refused as foreign.
static_assert(sizeof(file_header) == 48);

struct statefile_section_header {
    std::array<char, 10> name;  // not terminated when it fills the field
    uint16_t version;
    uint32_t size;
};
static_assert(sizeof(statefile_section_header) == 16);

constexpr size_t section_alignment = 16;
constexpr std::string_view end_mark = "TERMINATE";

std::optional<statefile_image_record::stamp> stamp_of(std::string_view path) {
    const std::optional<date_time> time = hostfile_datetime(hostfile_open_read(path));
    if (!time) return {};
    return {{time->year, low_byte(time->month), low_byte(time->day), low_byte(time->hour),
             low_byte(time->minute), low_byte(time->second), 0}};
}

}  // namespace

void statefile_write(statefile_handle& section, byte_view bytes) {
    append_bytes(section.written, bytes);
}

int statefile_read(statefile_handle& section, byte_span buffer) {
    // Checked before anything is taken, so a failed read leaves both the buffer and the read
    // position alone.
    if (section.stored.left() < buffer.size()) return statefile_failed;
    std::ranges::copy(section.stored.take(buffer.size()), buffer.begin());
    return statefile_ok;
}

void statefile_write_image(statefile_handle& section, std::string_view path, uint32_t type, bool read_only) {
    statefile_image_record record{};
    if (!path.empty()) {
        // A file whose time cannot be read gets the all-zero stamp. An empty path leaves the whole
        // record zero, yet it is still written, so the reader finds a record there.
        record = {{}, type, read_only, stamp_of(path).value_or(record.written)};
        sjis_copy(record.path, path);
    }
    statefile_write(section, bytes_of(record));
}

std::optional<statefile_image_record> statefile_read_image(statefile_handle& section) {
    const auto record = section.stored.read<statefile_image_record>();
    if (!section.stored.ok() || !str_field_is_terminated(record.path)) return {};
    return record;
}

int statefile_check_image(statefile_handle& section, std::string_view label) {
    const std::optional<statefile_image_record> record = statefile_read_image(section);
    if (!record) return statefile_failed;
    const std::string_view path = str_field(record->path);
    if (path.empty()) return statefile_ok;

    const auto stamp = stamp_of(path);
    // An empty optional equals no stamp, so a missing file falls through to the message below.
    if (stamp == record->written) return statefile_ok;
    section.messages.append(label).append(stamp ? ": updated\n" : ": not found\n");
    return statefile_image_changed;
}

byte_vector statefile_begin() {
    byte_vector file;
    append_bytes(file, bytes_of(file_header));
    return file;
}

void statefile_append_section(byte_vector& file, std::string_view name, byte_view data) {
    statefile_section_header header{{}, 0, static_cast<uint32_t>(data.size())};
    name.copy(header.name.data(), header.name.size());
    append_bytes(file, bytes_of(header));
    append_bytes(file, data);
    // The file header and section headers are multiples of 16 themselves, so rounding the whole
    // file pads just the data: 5 bytes after the first section header end at 69 and grow to 80.
    // `size` keeps the unpadded length.
    file.resize(round_up(file.size(), section_alignment));
}

void statefile_finish(byte_vector& file) {
    statefile_append_section(file, end_mark, {});
}

std::optional<std::vector<statefile_section>> statefile_split(byte_view file) {
    byte_reader reader(file);
    if (!std::ranges::equal(reader.take(sizeof(file_header)), bytes_of(file_header))) return {};

    for (std::vector<statefile_section> sections;;) {
        const byte_view header_bytes = reader.take(sizeof(statefile_section_header));
        const auto header = read_le<statefile_section_header>(header_bytes, 0);
        // Rounded in 64 bits because a size of FFFFFFF8h would wrap to 0 in 32 and pass as an
        // empty section.
        const byte_view data = reader.take(round_up<uint64_t>(header.size, section_alignment));
        if (!reader.ok()) return {};

        // The name is taken from the file's bytes, not from `header`, a local copy that dies with
        // this pass. The sections returned are views, so the caller must keep `file` alive while
        // using them.
        const std::string_view name = str_field(text_of_bytes(header_bytes.first(header.name.size())));
        if (name == end_mark) return sections;
        sections.push_back({name, header.version, data.first(header.size)});
    }
}
