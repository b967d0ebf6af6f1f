// Files and folder listings on POSIX systems.
#include "support/host/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "support/bits.h"
#include "support/host/folder.h"
#include "support/path.h"
#include "support/sjis.h"

struct hostdir_listing {
    DIR* folder;
    std::string root;  // as the system resolves it
    hostdir_name_filter may_list;
};

namespace {

// A path that is too long, or that a NUL would cut short, names nothing.
std::string native_path(std::string_view path) {
    std::string native(path.size() < path_capacity && path.find('\0') == path.npos ? path : "");
    for (size_t at; (at = sjis_find_char(native, "\\")) != native.npos;) native[at] = '/';
    return native;
}

// The mode bits decide, so that a read-only file is read-only for the superuser too.
uint32_t attributes_of(const struct stat& status) {
    return (S_ISDIR(status.st_mode) ? file_attribute::directory : file_attribute::archive) |
           bits_if(!(status.st_mode & S_IWUSR), file_attribute::read_only);
}

date_time written_time_of(const struct stat& status) {
    tm time{};
    localtime_r(&status.st_mtime, &time);
    const auto field = [](int value) { return static_cast<uint16_t>(value); };
    return {field(time.tm_year + 1900), field(time.tm_mon + 1), field(time.tm_wday), field(time.tm_mday),
            field(time.tm_hour),        field(time.tm_min),     field(time.tm_sec),  0};
}

hostfile open_file(std::string_view path, int flags, int lock) {
    const uint32_t refused = file_attribute::directory | bits_if(flags & O_RDWR, file_attribute::read_only);
    if (hostfile_attributes(path).value_or(0) & refused) return {};
    hostfile file(open(native_path(path).c_str(), flags | O_CLOEXEC, DEFFILEMODE));
    if (!file || flock(file.handle(), lock | LOCK_NB) != 0) return {};
    return file;
}

// ---- Confinement to a folder
//
// A descriptor opened with O_PATH reads and writes nothing, so that opening it has no effect on what it
// leads to. The system resolves the path once, and its entry in /proc names what it found; through that
// entry the same file is opened again, whatever has been renamed or linked since.

std::string proc_entry(int handle) {
    return "/proc/self/fd/" + std::to_string(handle);
}

// Empty when the system cannot say.
std::string opened_path(int handle) {
    std::array<char, PATH_MAX> path;
    const ssize_t length = readlink(proc_entry(handle).c_str(), path.data(), path.size());
    return length > 0 && static_cast<size_t>(length) < path.size() ? std::string(path.data(), length) : "";
}

std::string resolved_folder(std::string_view path) {
    const hostfile folder(open(native_path(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder ? opened_path(folder.handle()) : "";
}

// Whether the handle has `root` (resolved) open, or something below it.
bool lies_within(int handle, std::string_view root) {
    const std::string path = opened_path(handle);
    if (root.empty() || !path.starts_with(root)) return false;
    return path.size() == root.size() || root.ends_with('/') || path[root.size()] == '/';
}

hostfile found_within(std::string_view root, std::string_view path, int flags = 0) {
    hostfile found(open(native_path(path).c_str(), O_PATH | O_CLOEXEC | flags));
    return found && lies_within(found.handle(), root) ? std::move(found) : hostfile();
}

bool is_file_or_folder(const struct stat& status) {
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// Opening a pipe or a device could wait for another program, or do what the device does on an open.
hostfile open_within(std::string_view root, std::string_view path, int flags, int lock) {
    const hostfile found = found_within(resolved_folder(root), path);
    struct stat status;
    if (!found || fstat(found.handle(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    return open_file(proc_entry(found.handle()), flags | O_NONBLOCK, lock);
}

// A name in a listing leads nowhere, to something inside the root or to something outside. Only a link can
// lead out of a folder that is itself inside.
bool status_within(const hostdir_listing& listing, const char* name, struct stat& status) {
    const int folder = dirfd(listing.folder);
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(status.st_mode)) return is_file_or_folder(status);
    const hostfile target(openat(folder, name, O_PATH | O_CLOEXEC));
    return target && lies_within(target.handle(), listing.root) && fstat(target.handle(), &status) == 0 &&
           is_file_or_folder(status);
}

}  // namespace

hostfile::~hostfile() {
    if (*this) close(handle_);
}

hostfile hostfile_open(std::string_view path) {
    if (hostfile file = open_file(path, O_RDWR, LOCK_EX)) return file;
    return open_file(path, O_RDONLY, LOCK_EX);
}

hostfile hostfile_open_read(std::string_view path) {
    return open_file(path, O_RDONLY, LOCK_SH);
}

hostfile hostfile_create(std::string_view path) {
    hostfile file = open_file(path, O_RDWR | O_CREAT, LOCK_EX);
    if (!hostfile_truncate(file)) return {};
    return file;
}

hostfile hostfile_open_within(std::string_view root, std::string_view path) {
    if (hostfile file = open_within(root, path, O_RDWR, LOCK_EX)) return file;
    return open_within(root, path, O_RDONLY, LOCK_EX);
}

hostfile hostfile_open_read_within(std::string_view root, std::string_view path) {
    return open_within(root, path, O_RDONLY, LOCK_SH);
}

// A name that exists, as a file that may not be emptied or as a link to anything, makes O_EXCL fail.
hostfile hostfile_create_within(std::string_view root, std::string_view path) {
    hostfile file = open_within(root, path, O_RDWR, LOCK_EX);
    if (!file) {
        const hostfile folder = found_within(resolved_folder(root), path_cut_file_name(path), O_DIRECTORY);
        const std::string name = native_path(path_file_name(path));
        if (!folder) return {};
        file = hostfile(
            openat(folder.handle(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE));
        if (!file || flock(file.handle(), LOCK_EX | LOCK_NB) != 0) return {};
    }
    if (!hostfile_truncate(file)) return {};
    return file;
}

int64_t hostfile_seek(const hostfile& file, int64_t offset, seek_from origin) {
    constexpr int methods[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return lseek(file.handle(), offset, methods[static_cast<int>(origin)]);
}

size_t hostfile_read(const hostfile& file, byte_span buffer) {
    return std::max<ssize_t>(read(file.handle(), buffer.data(), buffer.size()), 0);
}

size_t hostfile_write(const hostfile& file, byte_view bytes) {
    if (bytes.empty()) {
        hostfile_truncate(file);
        return 0;
    }
    return std::max<ssize_t>(write(file.handle(), bytes.data(), bytes.size()), 0);
}

bool hostfile_truncate(const hostfile& file) {
    return ftruncate(file.handle(), hostfile_seek(file, 0, seek_from::current)) == 0;
}

bool hostfile_flush(const hostfile& file) {
    return fsync(file.handle()) == 0;
}

uint64_t hostfile_size(const hostfile& file) {
    struct stat status;
    return fstat(file.handle(), &status) == 0 ? status.st_size : 0;
}

std::optional<date_time> hostfile_datetime(const hostfile& file) {
    struct stat status;
    if (fstat(file.handle(), &status) != 0) return {};
    return written_time_of(status);
}

std::optional<uint32_t> hostfile_attributes(std::string_view path) {
    struct stat status;
    if (stat(native_path(path).c_str(), &status) != 0) return {};
    return attributes_of(status);
}

bool hostfile_delete(std::string_view path) {
    return unlink(native_path(path).c_str()) == 0;
}

bool hostfile_replace(std::string_view from, std::string_view to) {
    return std::rename(native_path(from).c_str(), native_path(to).c_str()) == 0;
}

hostdir hostdir_first(std::string_view root, std::string_view folder, folder_entry& entry,
                      hostdir_name_filter may_list) {
    std::string inside = resolved_folder(root);
    const hostfile found = found_within(inside, path_join(folder, "."), O_DIRECTORY);
    DIR* const opened = found ? opendir(proc_entry(found.handle()).c_str()) : nullptr;
    if (!opened) return nullptr;
    hostdir listing(new hostdir_listing{opened, std::move(inside), may_list});
    if (!hostdir_next(listing, entry)) return nullptr;
    return listing;
}

bool hostdir_next(const hostdir& listing, folder_entry& entry) {
    while (const dirent* found = readdir(listing->folder)) {
        const std::string name = found->d_name;
        struct stat status;
        if (name == "." || name == ".." || (listing->may_list && !listing->may_list(name)) ||
            !status_within(*listing, name.c_str(), status))
            continue;
        entry = {name, static_cast<uint32_t>(status.st_size), attributes_of(status), written_time_of(status)};
        return true;
    }
    return false;
}

void hostdir_close(hostdir_listing* listing) {
    closedir(listing->folder);
    delete listing;
}
