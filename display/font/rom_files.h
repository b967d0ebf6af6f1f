// Font ROMs dumped from this machine and from its contemporaries. Some come as a set of files.
#pragma once

#include <string_view>

#include "display/font/font_parts.h"

font_type rom_file_type(std::string_view file_name);

// Reads those files of the set that are in `folder` and long enough.
void read_rom_files(font_type type, std::string_view folder, missing_parts& missing);
