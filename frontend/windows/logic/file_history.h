// The tool window's lists of recent files: the skins, and the images of a floppy drive.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A history holds paths, the most recent first, and ends at its first empty one.
// Puts `path` in front. It leaves its old place or, if it had none, the oldest entry goes.
void history_promote(std::span<std::string> history, std::string path);

// The numbers of the entries, in the order of their file names.
std::vector<size_t> history_sorted(std::span<const std::string> history);

using text_fits = std::function<bool(std::string_view text)>;

// "C:\ga...\last folder\file", with as much of the start as fits.
std::string toolwin_shorten_path(std::string_view path, const text_fits& fits);

struct fdd_history {
    std::array<std::string, 8> names;
    std::optional<size_t> inserted;  // the entry that is in the drive

    void add(std::string_view path);  // an empty one: the drive is empty

    // Notes that the entry on that line of the list goes into the drive, and gives its path.
    std::optional<std::string> pick(size_t line);
};

struct fdd_list {
    std::vector<std::string> lines;
    std::optional<size_t> selected;
};

// The images beside the inserted one are shown by name, and the others with their folders.
fdd_list fdd_history_list(const fdd_history& history, const text_fits& fits);
