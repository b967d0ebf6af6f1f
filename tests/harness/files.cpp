/*
 * Gives a test a scratch folder that lasts as long as its object, and reads and makes the byte
 * data that tests work on. The constructor settles the folder's path, and the methods build file
 * paths by appending names to it.
 */
#include "tests/harness/files.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

temp_folder::temp_folder() {
    fs::path folder;
    // create_directory returns false for a folder that already exists, so a number in use leads to
    // another draw.
    do {
        folder = fs::temp_directory_path() / ("vkz" + std::to_string(std::random_device()()));
    } while (!fs::create_directory(folder));
    // Joining an empty part leaves a final separator, which path() needs because it only
    // concatenates.
    path_ = (folder / "").string();
}

temp_folder::~temp_folder() {
    if (has_links_) remove_with_links(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string temp_folder::write(std::string_view name, byte_view contents) const {
    return write(name, text_of_bytes(contents));
}

std::string temp_folder::write(std::string_view name, std::string_view text) const {
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
}

byte_vector read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // The stream opens at its end, so tellg() is the size.
    byte_vector contents(file ? static_cast<size_t>(file.tellg()) : 0);
    file.seekg(0).read(reinterpret_cast<char*>(contents.data()), contents.size());
    return contents;
}

std::string source_path(std::string_view name) {
    return VKZ_SOURCE_DIR "/" + std::string(name);
}

std::string build_path(std::string_view name) {
    return VKZ_BUILD_DIR "/" + std::string(name);
}

byte_vector noise_bytes(size_t count, uint32_t seed) {
    byte_vector bytes(count);
    // Each 32-bit draw is cut to its low byte.
    std::ranges::generate(bytes, std::mt19937(seed));
    return bytes;
}
