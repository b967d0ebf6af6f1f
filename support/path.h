// Host paths, in the host's ANSI code page and in Windows form: '\', '/' and ':' end a folder or drive.
#pragma once

#include <string>
#include <string_view>

// A path with its terminator fits this many bytes; the file layer refuses longer ones.
inline constexpr size_t path_capacity = 260;

// For "C:\games\disk.d88", in this order: "disk.d88", "C:\games\", "d88" and "C:\games\disk".
std::string_view path_file_name(std::string_view path);
std::string path_cut_file_name(std::string_view path);
std::string_view path_extension(std::string_view path);
std::string path_cut_extension(std::string_view path);

// Whether the extension is `extension` (without its dot), ignoring case.
bool path_has_extension(std::string_view path, std::string_view extension);

// Without a final backslash, unless the path is a root.
std::string path_cut_separator(std::string_view path);

// With a final separator, unless the path is empty or a bare drive.
std::string path_add_separator(std::string_view path);

std::string path_join(std::string_view folder, std::string_view name);
