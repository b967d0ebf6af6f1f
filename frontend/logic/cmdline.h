// The command line.
//
//   /F or -F           start in full screen
//   /Iname or -Iname   use the profile of that name in the program's folder
//   path.ini           use that profile
//   any other path     a floppy image; up to four, for the drives in order
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct command_line {
    std::vector<std::string> disks;
    std::string profile;  // the path of the profile to use
    bool fullscreen = false;
};

// `line` starts with the program's name. Paths come back as they were given.
command_line cmdline_parse(std::string_view line, std::string_view program_path);
