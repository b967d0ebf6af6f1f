/*
 * Carries settings between a profile file and tables of keys, one row at a time.
 */
#include "frontend/profile.h"

#include "frontend/logic/profile_main.h"
#include "frontend/win32.h"

void profile_read_table(const std::string& file, const char* section, std::span<const profile_key> table) {
    constexpr std::string_view absent = "?\n?";  // no value can hold a line break
    for (const profile_key& row : table) {
        char text[512] = "";
        // The default comes back only for an absent key, so a key with an empty value is still
        // parsed. Values are cut to 511 characters.
        GetPrivateProfileStringA(section, row.key.c_str(), absent.data(), text, sizeof(text), file.c_str());
        if (text != absent) profile_parse(row, text);
    }
}

void profile_write_table(const std::string& file, const char* section, std::span<const profile_key> table) {
    for (const profile_key& row : table) {
        // A row without a text is skipped, and its entry in the file stays as it was.
        if (const auto text = profile_format(row))
            WritePrivateProfileStringA(section, row.key.c_str(), text->c_str(), file.c_str());
    }
}

void profile_read_main() {
    profile_read_table(profile_file_name, profile_main_section, profile_main_table());
}

void profile_write_main() {
    profile_write_table(profile_file_name, profile_main_section, profile_main_table());
}
