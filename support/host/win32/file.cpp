// Files and folder listings on Windows.
#include "support/host/file.h"

#include <windows.h>

#include <string>

#include "support/host/folder.h"
#include "support/path.h"

struct hostdir_listing {
    HANDLE search;
    WIN32_FIND_DATAA found;
};

namespace {

// A path that is too long, or that a NUL would cut short, names nothing.
std::string native_path(std::string_view path) {
    return std::string(path.size() < path_capacity && path.find('\0') == path.npos ? path : "");
}

HANDLE handle_of(const hostfile& file) {
    return reinterpret_cast<HANDLE>(file.handle());
}

hostfile open_file(std::string_view path, DWORD access, DWORD sharing, DWORD disposition) {
    return hostfile(reinterpret_cast<intptr_t>(CreateFileA(
        native_path(path).c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

std::optional<date_time> local_time_of(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) return {};
    return std::bit_cast<date_time>(time);
}

// Gives the entry that the listing stands on, or the next one that is not "." or "..".
bool take_entry(hostdir_listing& listing, folder_entry& entry) {
    const WIN32_FIND_DATAA& found = listing.found;
    while (found.cFileName == std::string_view(".") || found.cFileName == std::string_view("..")) {
        if (!FindNextFileA(listing.search, &listing.found)) return false;
    }
    entry = {found.cFileName, found.nFileSizeLow, found.dwFileAttributes,
             local_time_of(found.ftLastWriteTime).value_or(date_time{})};
    return true;
}

}  // namespace

hostfile::~hostfile() {
    if (*this) CloseHandle(handle_of(*this));
}

hostfile hostfile_open(std::string_view path) {
    if (hostfile file = open_file(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING)) return file;
    return open_file(path, GENERIC_READ, 0, OPEN_EXISTING);
}

hostfile hostfile_open_read(std::string_view path) {
    return open_file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

hostfile hostfile_create(std::string_view path) {
    return open_file(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
}

int64_t hostfile_seek(const hostfile& file, int64_t offset, seek_from origin) {
    constexpr DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER position{.QuadPart = offset};
    const bool moved =
        SetFilePointerEx(handle_of(file), position, &position, methods[static_cast<int>(origin)]);
    return moved ? position.QuadPart : -1;
}

size_t hostfile_read(const hostfile& file, byte_span buffer) {
    DWORD count = 0;
    return ReadFile(handle_of(file), buffer.data(), buffer.size(), &count, nullptr) ? count : 0;
}

size_t hostfile_write(const hostfile& file, byte_view bytes) {
    if (bytes.empty()) {
        hostfile_truncate(file);
        return 0;
    }
    DWORD count = 0;
    return WriteFile(handle_of(file), bytes.data(), bytes.size(), &count, nullptr) ? count : 0;
}

bool hostfile_truncate(const hostfile& file) {
    return SetEndOfFile(handle_of(file));
}

bool hostfile_flush(const hostfile& file) {
    return FlushFileBuffers(handle_of(file));
}

uint64_t hostfile_size(const hostfile& file) {
    LARGE_INTEGER size;
    return GetFileSizeEx(handle_of(file), &size) ? size.QuadPart : 0;
}

std::optional<date_time> hostfile_datetime(const hostfile& file) {
    FILETIME written;
    if (!GetFileTime(handle_of(file), nullptr, nullptr, &written)) return {};
    return local_time_of(written);
}

std::optional<uint32_t> hostfile_attributes(std::string_view path) {
    const DWORD attributes = GetFileAttributesA(native_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    return attributes;
}

bool hostfile_delete(std::string_view path) {
    return DeleteFileA(native_path(path).c_str());
}

bool hostfile_replace(std::string_view from, std::string_view to) {
    return MoveFileExA(native_path(from).c_str(), native_path(to).c_str(), MOVEFILE_REPLACE_EXISTING);
}

hostdir hostdir_first(std::string_view folder, folder_entry& entry) {
    hostdir listing(new hostdir_listing);
    listing->search = FindFirstFileA(native_path(path_join(folder, "*.*")).c_str(), &listing->found);
    if (listing->search == INVALID_HANDLE_VALUE || !take_entry(*listing, entry)) return nullptr;
    return listing;
}

bool hostdir_next(const hostdir& listing, folder_entry& entry) {
    return FindNextFileA(listing->search, &listing->found) && take_entry(*listing, entry);
}

void hostdir_close(hostdir_listing* listing) {
    if (listing->search != INVALID_HANDLE_VALUE) FindClose(listing->search);
    delete listing;
}
