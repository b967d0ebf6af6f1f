/*
 * Makes links and pipes with the system's own calls and notes them in has_links_, which the
 * destructor of temp_folder looks at.
 */
#include <sys/stat.h>

#include <filesystem>

#include "tests/harness/files.h"

namespace fs = std::filesystem;

void temp_folder::link(std::string_view name, std::string_view target) const {
    std::filesystem::create_symlink(target, path(name));
    has_links_ = true;
}

void temp_folder::make_pipe(std::string_view name) const {
    mkfifo(path(name).c_str(), 0600);
    has_links_ = true;
}

void temp_folder::host_write(std::string_view name, std::string_view text) const {
    write(name, text);
}

void temp_folder::age(std::string_view name) const {
    const fs::path aged(path(name));
    // The hour is taken off the file's own time, not the present one, so repeated calls add up.
    fs::last_write_time(aged, fs::last_write_time(aged) - std::chrono::hours(1));
}

void temp_folder::remove_with_links(const std::string& folder) {
    std::error_code ignored;
    // remove_all deletes a symbolic link itself and does not follow it.
    std::filesystem::remove_all(folder, ignored);
}
