// Host files. A file open for writing is shared with nobody, this program included.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "support/bytes.h"
#include "support/date_time.h"

// An open file, closed when it goes out of scope. False when the file could not be opened.
class hostfile {
public:
    hostfile() = default;
    explicit hostfile(intptr_t handle) : handle_(handle) {}
    hostfile(hostfile&& other) noexcept : handle_(std::exchange(other.handle_, invalid)) {}
    hostfile& operator=(hostfile other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~hostfile();

    explicit operator bool() const { return handle_ != invalid; }
    intptr_t handle() const { return handle_; }

private:
    static constexpr intptr_t invalid = -1;
    intptr_t handle_ = invalid;
};

enum class seek_from { begin, current, end };

// Attribute bits, the same in DOS and Windows.
namespace file_attribute {
inline constexpr uint32_t read_only = 0x01;
inline constexpr uint32_t hidden = 0x02;
inline constexpr uint32_t system = 0x04;
inline constexpr uint32_t volume_label = 0x08;
inline constexpr uint32_t directory = 0x10;
inline constexpr uint32_t archive = 0x20;
}  // namespace file_attribute

hostfile hostfile_open(std::string_view path);       // for reading and writing or, failing that, reading
hostfile hostfile_open_read(std::string_view path);  // shared with other readers
hostfile hostfile_create(std::string_view path);     // empties a file that exists

// The same for a file that must lie inside the folder `root`. What decides is the file that the host opened,
// wherever links, junctions or other names led it, and not the path: nothing outside is opened or emptied,
// and a new file is made only in a folder inside, never at the end of a link.
hostfile hostfile_open_within(std::string_view root, std::string_view path);
hostfile hostfile_open_read_within(std::string_view root, std::string_view path);
hostfile hostfile_create_within(std::string_view root, std::string_view path);

inline void hostfile_close(hostfile& file) {
    file = {};
}

// The new position, or -1.
int64_t hostfile_seek(const hostfile& file, int64_t offset, seek_from origin);

// The count moved, 0 on an error. As in DOS, writing no bytes truncates the file at its position; code that
// does not mean that uses hostfile_write_all (support/files.h).
size_t hostfile_read(const hostfile& file, byte_span buffer);
size_t hostfile_write(const hostfile& file, byte_view bytes);

// Makes the current position the end of the file.
bool hostfile_truncate(const hostfile& file);

// Waits until what was written is on the host's disk.
bool hostfile_flush(const hostfile& file);

uint64_t hostfile_size(const hostfile& file);

// The time of the last write.
std::optional<date_time> hostfile_datetime(const hostfile& file);

// Nothing when there is no such file or folder.
std::optional<uint32_t> hostfile_attributes(std::string_view path);

bool hostfile_delete(std::string_view path);

// Renames in one step, replacing a file at `to`.
bool hostfile_replace(std::string_view from, std::string_view to);
