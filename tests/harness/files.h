// Files for tests.
#pragma once

#include <string>
#include <string_view>

#include "support/bytes.h"

// An empty folder, removed with all it holds at the end of its scope.
class temp_folder {
public:
    temp_folder();
    temp_folder(const temp_folder&) = delete;
    ~temp_folder();

    // Without a name, the folder itself with a final separator.
    std::string path(std::string_view name = "") const { return path_ + std::string(name); }

    // Creates a file, and the folders it lies in, and gives its path.
    std::string write(std::string_view name, byte_view contents) const;
    std::string write(std::string_view name, std::string_view text) const;

    // Makes `name` a symbolic link of the host to `target`, which is relative to the link's folder and has
    // '/' between its parts.
    void link(std::string_view name, std::string_view target) const;

    // Makes `name` a named pipe of the host.
    void make_pipe(std::string_view name) const;

    // Writes a file as the host's own programs do, also under a name that Windows takes for a device.
    void host_write(std::string_view name, std::string_view text) const;

    // Puts the time of the last write of a file or folder an hour back.
    void age(std::string_view name) const;

private:
    // Takes links and pipes for no more than they are, as some hosts' own removal does not.
    static void remove_with_links(const std::string& folder);

    std::string path_;
    mutable bool has_links_ = false;
};

// Empty when there is no such file.
byte_vector read_file(const std::string& path);

// Files of the source tree and of the build folder.
std::string source_path(std::string_view name);
std::string build_path(std::string_view name);

// A copy of as much of the range as there is.
inline byte_vector slice(byte_view bytes, size_t offset, size_t length) {
    const byte_view part = clipped(bytes, offset, length);
    return {part.begin(), part.end()};
}

// Bytes that look random and are the same on every run.
byte_vector noise_bytes(size_t count, uint32_t seed = 1);
