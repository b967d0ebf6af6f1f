// Streams over host files and over members of ZIP archives, which are named "archive.zip#member" and are
// read-only.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "support/formats/zip.h"
#include "support/host/file.h"

// Closed when it goes out of scope.
struct stream {
    hostfile file;                             // the file itself, or the archive
    std::optional<zip_member> member{};        // the fields from here on are for members only
    std::unique_ptr<zip_inflater> inflater{};  // null for a stored member
    uint64_t position = 0;
};

std::optional<stream> stream_open_read(std::string_view path);
std::optional<stream> stream_create(std::string_view path);

// The count moved.
size_t stream_read(stream& from, byte_span buffer);
size_t stream_write(stream& to, byte_view bytes);

// The new position, or -1. In a member it is kept between the start and the end.
int64_t stream_seek(stream& in, int64_t offset, seek_from origin);

// file_attribute bits; nothing when there is no such file or member.
std::optional<uint32_t> stream_attributes(std::string_view path);
