/*
 * Takes host paths apart and puts them together by text alone, without touching the disk. Each
 * search for a separator or dot goes through find_last_char, which walks whole characters from the
 * start. The file name is found first, the extension within it, and the cutting functions remove
 * what those two found.
 */
#include "support/path.h"

#include "support/host/codepage.h"
#include "support/sjis.h"

namespace {

constexpr size_t none = std::string_view::npos;

// What leads a double-byte character on Japanese Windows is an accented letter on a western one.
size_t find_last_char(std::string_view path, std::string_view characters) {
    size_t last = none;
    // Stepping over the second byte keeps one that equals a backslash from counting as a
    // separator. A backward search could not tell the two apart.
    for (size_t i = 0; i < path.size(); i += codepage_is_ansi_lead(path[i]) ? 2 : 1) {
        if (characters.find(path[i]) != none) last = i;
    }
    return last;
}

bool ends_in(std::string_view path, std::string_view characters) {
    // For an empty path, size() - 1 would equal `none` and the test would wrongly hold.
    return !path.empty() && find_last_char(path, characters) == path.size() - 1;
}

// The extension with its dot, or nothing.
std::string_view dotted_extension(std::string_view path) {
    // Only the name is searched, so "C:\a.b\disk" has no extension.
    const std::string_view name = path_file_name(path);
    const size_t dot = find_last_char(name, ".");
    return name.substr(dot == none ? name.size() : dot);
}

}  // namespace

std::string_view path_file_name(std::string_view path) {
    const size_t separator = find_last_char(path, "\\/:");
    return separator == none ? path : path.substr(separator + 1);
}

std::string path_cut_file_name(std::string_view path) {
    path.remove_suffix(path_file_name(path).size());
    return std::string(path);
}

std::string_view path_extension(std::string_view path) {
    const std::string_view dotted = dotted_extension(path);
    return dotted.empty() ? dotted : dotted.substr(1);
}

std::string path_cut_extension(std::string_view path) {
    path.remove_suffix(dotted_extension(path).size());
    return std::string(path);
}

bool path_has_extension(std::string_view path, std::string_view extension) {
    return sjis_equal_nocase(path_extension(path), extension);
}

std::string path_cut_separator(std::string_view path) {
    const bool is_root = (path.size() == 3 && path[1] == ':') || (path.size() <= 2 && path.starts_with('\\'));
    if (!is_root && ends_in(path, "\\")) path.remove_suffix(1);
    return std::string(path);
}

std::string path_add_separator(std::string_view path) {
    // "C:" means the current folder of that drive; a backslash would turn it into the root.
    const bool is_drive = path.size() == 2 && path[1] == ':';
    return std::string(path) + (path.empty() || is_drive || ends_in(path, "\\/") ? "" : "\\");
}

std::string path_join(std::string_view folder, std::string_view name) {
    return path_add_separator(folder).append(name);
}
