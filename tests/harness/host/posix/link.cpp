#include <filesystem>

#include "tests/harness/files.h"

void temp_folder::link(std::string_view name, std::string_view target) const {
    std::filesystem::create_symlink(target, path(name));
    has_links_ = true;
}

void temp_folder::remove_with_links(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
