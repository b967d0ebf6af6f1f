// The profile: one file in the Windows private-profile format, with a table of keys for each section.
#pragma once

#include <span>
#include <string>

#include "frontend/logic/profile_key.h"

// Settled at start-up. It is absolute: Windows would look for a bare name in its own folder.
inline std::string profile_file_name;

// A key that is absent leaves its setting as it is. Errors are ignored.
void profile_read_table(const std::string& file, const char* section, std::span<const profile_key> table);
void profile_write_table(const std::string& file, const char* section, std::span<const profile_key> table);

void profile_read_main();
void profile_write_main();
