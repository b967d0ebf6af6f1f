/*
 * Sorts the arguments after the program's name into switches, a profile and floppy images. The
 * first profile offered wins, by switch or by path, and the program's own path with .ini is
 * offered last as the default. Disks past the fourth are dropped.
 */
#include "frontend/logic/cmdline.h"

#include "support/path.h"
#include "support/strings.h"

namespace {

constexpr size_t max_arguments = 32;
constexpr size_t max_disks = 4;

std::string profile_beside(std::string_view program_path, std::string_view name) {
    // Only the file name in `name` counts; a folder in it is ignored.
    const std::string path = path_cut_file_name(program_path).append(path_file_name(name));
    return path_extension(path).empty() ? path + ".ini" : path;
}

}  // namespace

command_line cmdline_parse(std::string_view line, std::string_view program_path) {
    command_line result;
    const auto offer_profile = [&](std::string path) {
        if (result.profile.empty()) result.profile = std::move(path);
    };

    const std::vector<std::string> arguments = str_split_args(line, max_arguments);
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.starts_with('/') || argument.starts_with('-')) {
            // For a lone slash or dash this reads the string's terminating null, which matches no
            // option.
            const char option = ascii_upper(argument[1]);
            if (option == 'F') result.fullscreen = true;
            if (option == 'I') offer_profile(profile_beside(program_path, argument.substr(2)));
        } else if (path_has_extension(argument, "ini")) {
            offer_profile(argument);
        } else if (result.disks.size() < max_disks) {
            result.disks.push_back(argument);
        }
    }
    offer_profile(path_cut_extension(program_path) + ".ini");
    return result;
}
