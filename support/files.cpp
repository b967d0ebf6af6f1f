/*
 * Moves whole buffers to and from host files, counting a short transfer as a failure, and saves
 * files by way of a temporary copy. Reads and writes at a position seek first, so they move the
 * handle's file position. A save writes and flushes the copy before renaming it over the target,
 * which stays as it was until then.
 */
#include "support/files.h"

#include "support/path.h"

namespace {

std::string program_folder;

bool move_to(const hostfile& file, uint64_t position) {
    return hostfile_seek(file, static_cast<int64_t>(position), seek_from::begin) >= 0;
}

// Beside the file and named after it: a copy left by a program that was stopped while writing it is known for
// that file's, and the next save of the file takes it away.
std::string copy_path_of(std::string_view path) {
    return std::string(path) + "~vkz.tmp";
}

// The handle closes on return, before the caller renames the file, because a file open for writing
// is shared with nobody.
bool write_new_file(std::string_view path, const std::function<bool(const hostfile&)>& write) {
    const hostfile file = hostfile_create(path);
    return file && write(file) && hostfile_flush(file);
}

}  // namespace

bool hostfile_write_all(const hostfile& file, byte_view bytes) {
    // An empty run must not reach hostfile_write, which would truncate the file at its position.
    return bytes.empty() || hostfile_write(file, bytes) == bytes.size();
}

bool hostfile_read_at(const hostfile& file, uint64_t position, byte_span buffer) {
    return move_to(file, position) && hostfile_read(file, buffer) == buffer.size();
}

bool hostfile_write_at(const hostfile& file, uint64_t position, byte_view bytes) {
    return move_to(file, position) && hostfile_write_all(file, bytes);
}

std::optional<byte_vector> hostfile_load(std::string_view path, size_t max_size) {
    const hostfile file = hostfile_open_read(path);
    const uint64_t size = hostfile_size(file);
    // The limit is tested before the buffer is allocated.
    if (!file || size > max_size) return {};
    byte_vector contents(size);
    if (!hostfile_read_at(file, 0, contents)) return {};
    return contents;
}

bool hostfile_save(std::string_view path, byte_view contents) {
    return hostfile_save_with(path, [&](const hostfile& file) { return hostfile_write_all(file, contents); });
}

bool hostfile_save_with(std::string_view path, const std::function<bool(const hostfile&)>& write) {
    const std::string temporary = copy_path_of(path);
    hostfile_delete(temporary);
    if (write_new_file(temporary, write) && hostfile_replace(temporary, path)) return true;
    hostfile_delete(temporary);
    return false;
}

void progdir_set(std::string_view program_path) {
    program_folder = path_cut_file_name(program_path);
}

std::string progdir_path(std::string_view name) {
    // Nothing is put between the two, so the stored folder has to keep its closing separator.
    return program_folder + std::string(name);
}
