// All-or-nothing file access, and the program's own folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/host/file.h"

// True when every byte was moved. Writing no bytes changes nothing.
[[nodiscard]] bool hostfile_write_all(const hostfile& file, byte_view bytes);
[[nodiscard]] bool hostfile_read_at(const hostfile& file, uint64_t position, byte_span buffer);
[[nodiscard]] bool hostfile_write_at(const hostfile& file, uint64_t position, byte_view bytes);

// The whole file; nothing when it is missing, unreadable or longer than `max_size`.
std::optional<byte_vector> hostfile_load(std::string_view path, size_t max_size);

// Writes a whole file. One that stood at `path` is replaced only once the new one is complete.
[[nodiscard]] bool hostfile_save(std::string_view path, byte_view contents);

// The same for contents that `write` puts into the open file, answering whether it could.
[[nodiscard]] bool hostfile_save_with(std::string_view path,
                                      const std::function<bool(const hostfile&)>& write);

// Remembers the folder of the program's file.
void progdir_set(std::string_view program_path);

// The path of a file in that folder.
std::string progdir_path(std::string_view name);
