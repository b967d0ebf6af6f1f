// Files and folder listings on Windows.
#include "support/host/file.h"

#include <windows.h>

#include <array>
#include <string>

#include "support/host/codepage.h"
#include "support/host/folder.h"
#include "support/host/plain_entries.h"
#include "support/path.h"

// A folder is read through a handle of its own, which no other program can rename meanwhile: whatever happens
// to the path, the names are those of the folder that was checked.
struct hostdir_listing {
    hostfile folder;
    std::string path;
    std::wstring root;      // as the system resolves it
    std::wstring resolved;  // the folder so, with a final separator
    hostdir_name_filter may_list;
    std::shared_ptr<plain_entries> plain;
    alignas(FILE_FULL_DIR_INFO) std::array<std::byte, 16 * 1024> found{};  // a few entries, one after another
    const FILE_FULL_DIR_INFO* at = nullptr;                                // the one it stands on
};

namespace {

// A path that is too long, or that a NUL would cut short, names nothing.
std::string native_path(std::string_view path) {
    return std::string(path.size() < path_capacity && path.find('\0') == path.npos ? path : "");
}

HANDLE handle_of(const hostfile& file) {
    return reinterpret_cast<HANDLE>(file.handle());
}

// Without FILE_FLAG_BACKUP_SEMANTICS it opens no folder.
hostfile open_file(std::string_view path, DWORD access, DWORD sharing, DWORD disposition,
                   DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return hostfile(reinterpret_cast<intptr_t>(
        CreateFileA(native_path(path).c_str(), access, sharing, nullptr, disposition, flags, nullptr)));
}

std::optional<date_time> local_time_of(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) return {};
    return std::bit_cast<date_time>(time);
}

host_ticks ticks_of(const FILETIME& time) {
    return host_ticks(static_cast<int64_t>(uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime));
}

// ---- Confinement to a folder
//
// The system gives the path by which it reached what a handle has open, through links, junctions and
// mounted folders alike. Wine does the same for the host's links inside its drives, though it does not mark
// a link to a file as a reparse point: so every entry of a listing is opened to be checked, not only those,
// unless it was found plain before (support/host/plain_entries.h). Only handles to disk files and folders
// are kept: Wine also opens the host's pipes and devices, and the serial port for a file named AUX.

// Such a handle conflicts with no other.
hostfile open_for_attributes(std::string_view path, DWORD flags = FILE_FLAG_BACKUP_SEMANTICS,
                             DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) {
    return open_file(path, FILE_READ_ATTRIBUTES, sharing, OPEN_EXISTING, flags);
}

// The folder, held so that no other program can rename it while it is read.
hostfile open_to_list(std::string_view path) {
    return open_file(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

// Empty when the system cannot say.
std::wstring opened_path(const hostfile& file) {
    constexpr DWORD form = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle_of(file), path.data(), path.size(), form);
    if (length >= path.size()) {  // the room that it needs
        path.resize(length);
        length = GetFinalPathNameByHandleW(handle_of(file), path.data(), path.size(), form);
    }
    path.resize(length < path.size() ? length : 0);
    return path;
}

std::wstring resolved_folder(std::string_view path) {
    const hostfile folder = open_for_attributes(path);
    return folder ? opened_path(folder) : std::wstring();
}

// Whether the resolved path is `root` (resolved) or lies below it.
bool is_within(std::wstring_view path, std::wstring_view root) {
    if (root.empty() || !path.starts_with(root)) return false;
    return path.size() == root.size() || root.ends_with(L'\\') || path[root.size()] == L'\\';
}

bool lies_within(const hostfile& file, std::wstring_view root) {
    return is_within(opened_path(file), root);
}

bool is_on_disk(const hostfile& file) {
    return file && GetFileType(handle_of(file)) == FILE_TYPE_DISK;
}

hostfile kept_within(std::wstring_view root, hostfile file) {
    return is_on_disk(file) && lies_within(file, root) ? std::move(file) : hostfile();
}

// A file is opened for reading or writing only once it is known to lie inside, through the handle that was
// checked: the same file, whatever has been renamed or linked since.
hostfile open_within(std::string_view root, std::string_view path, DWORD access, DWORD sharing) {
    const hostfile found = kept_within(resolved_folder(root), open_for_attributes(path, 0));
    if (!found) return {};
    return hostfile(reinterpret_cast<intptr_t>(ReOpenFile(handle_of(found), access, sharing, 0)));
}

// Whether the entry leads to a disk file or folder inside the root, and if it is a reparse point, what that
// is. An entry that is found to be plain is remembered. A reparse point never is: a folder can become a
// junction in place, without moving the time of the folder that holds it.
bool check_entry(hostdir_listing& listing, const std::string& name, std::wstring_view wide_name,
                 BY_HANDLE_FILE_INFORMATION& target) {
    const bool is_reparse_point = target.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!is_reparse_point && listing.plain->names.contains(name)) return true;

    const hostfile file = open_for_attributes(path_join(listing.path, name));
    if (!is_on_disk(file)) return false;
    const std::wstring path = opened_path(file);
    if (!is_within(path, listing.root)) return false;
    if (is_reparse_point) return GetFileInformationByHandle(handle_of(file), &target);

    if (path.size() == listing.resolved.size() + wide_name.size() && path.starts_with(listing.resolved) &&
        path.ends_with(wide_name))
        listing.plain->names.emplace(name);
    return true;
}

// Describes what the entry that the listing stands on leads to, unless that lies outside the root. The
// listing describes a reparse point itself.
bool examine_entry(hostdir_listing& listing, folder_entry& entry) {
    const FILE_FULL_DIR_INFO& found = *listing.at;
    const std::wstring_view wide_name(found.FileName, found.FileNameLength / sizeof(WCHAR));
    std::string name = codepage_encode(
        codepage::ansi, {reinterpret_cast<const char16_t*>(wide_name.data()), wide_name.size()});
    if (name == "." || name == ".." || (listing.may_list && !listing.may_list(name))) return false;

    BY_HANDLE_FILE_INFORMATION target{};
    target.dwFileAttributes = found.FileAttributes;
    target.ftLastWriteTime = {found.LastWriteTime.LowPart, static_cast<DWORD>(found.LastWriteTime.HighPart)};
    target.nFileSizeLow = found.EndOfFile.LowPart;
    if (!check_entry(listing, name, wide_name, target)) return false;
    entry = {std::move(name), target.nFileSizeLow, target.dwFileAttributes,
             local_time_of(target.ftLastWriteTime).value_or(date_time{})};
    return true;
}

// Steps to the next entry of the folder. False at its end.
bool step(hostdir_listing& listing) {
    if (listing.at && listing.at->NextEntryOffset) {
        listing.at = reinterpret_cast<const FILE_FULL_DIR_INFO*>(
            reinterpret_cast<const std::byte*>(listing.at) + listing.at->NextEntryOffset);
        return true;
    }
    const bool more = GetFileInformationByHandleEx(handle_of(listing.folder), FileFullDirectoryInfo,
                                                   listing.found.data(), listing.found.size());
    listing.at = more ? reinterpret_cast<const FILE_FULL_DIR_INFO*>(listing.found.data()) : nullptr;
    return more;
}

// What tells the folder, open at its resolved path, from any other, and its last change.
std::optional<folder_version> version_of(const hostfile& folder, std::wstring_view path) {
    BY_HANDLE_FILE_INFORMATION status;
    if (!GetFileInformationByHandle(handle_of(folder), &status)) return {};
    const uint32_t identity[] = {status.dwVolumeSerialNumber, status.nFileIndexHigh, status.nFileIndexLow};
    std::string key(reinterpret_cast<const char*>(identity), sizeof(identity));
    key.append(reinterpret_cast<const char*>(path.data()), path.size() * sizeof(wchar_t));
    return folder_version{std::move(key), ticks_of(status.ftLastWriteTime)};
}

// Gives the next entry that may be listed.
bool take_entry(hostdir_listing& listing, folder_entry& entry) {
    while (step(listing)) {
        if (examine_entry(listing, entry)) return true;
    }
    return false;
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

hostfile hostfile_open_within(std::string_view root, std::string_view path) {
    if (hostfile file = open_within(root, path, GENERIC_READ | GENERIC_WRITE, 0)) return file;
    return open_within(root, path, GENERIC_READ, 0);
}

hostfile hostfile_open_read_within(std::string_view root, std::string_view path) {
    return open_within(root, path, GENERIC_READ, FILE_SHARE_READ);
}

// A name that exists, as a file that may not be emptied or as a link to anything, makes CREATE_NEW fail. The
// folder, held without FILE_SHARE_DELETE, cannot be renamed meanwhile; should the new file still have come
// to lie outside, it goes again at once.
hostfile hostfile_create_within(std::string_view root, std::string_view path) {
    if (hostfile file = open_within(root, path, GENERIC_READ | GENERIC_WRITE, 0))
        return hostfile_truncate(file) ? std::move(file) : hostfile();

    const std::wstring inside = resolved_folder(root);
    const hostfile folder =
        kept_within(inside, open_for_attributes(path_cut_file_name(path), FILE_FLAG_BACKUP_SEMANTICS,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE));
    if (!folder) return {};
    hostfile file = open_file(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, CREATE_NEW);
    if (!file || lies_within(file, inside)) return file;
    FILE_DISPOSITION_INFO gone{.DeleteFile = TRUE};
    SetFileInformationByHandle(handle_of(file), FileDispositionInfo, &gone, sizeof(gone));
    return {};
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

hostdir hostdir_first(std::string_view root, std::string_view folder, folder_entry& entry,
                      hostdir_name_filter may_list) {
    std::wstring inside = resolved_folder(root);
    hostfile opened = kept_within(inside, open_to_list(folder));
    if (!opened) return nullptr;
    std::wstring resolved = opened_path(opened);
    const std::optional<folder_version> version = version_of(opened, resolved);
    if (!version) return nullptr;
    if (!resolved.ends_with(L'\\')) resolved += L'\\';
    FILETIME now;
    GetSystemTimeAsFileTime(&now);

    hostdir listing(new hostdir_listing{std::move(opened), std::string(folder), std::move(inside),
                                        std::move(resolved), may_list,
                                        plain_entries_of(*version, ticks_of(now))});
    if (!take_entry(*listing, entry)) return nullptr;
    return listing;
}

bool hostdir_next(const hostdir& listing, folder_entry& entry) {
    return take_entry(*listing, entry);
}

void hostdir_close(hostdir_listing* listing) {
    delete listing;
}
