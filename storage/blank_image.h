// New, unformatted disk images. A hard disk's first sector holds a program that says so when it is booted.
//
// False when a size is out of range or the file could not be written; whatever stood at `path` is then as it
// was.
#pragma once

#include <cstdint>
#include <string_view>

#include "storage/floppy/d88_format.h"

// `media` is one of the d88_media bytes.
[[nodiscard]] bool newimg_create_d88(std::string_view path, uint8_t media, std::string_view disk_name);

struct megabyte_range {
    unsigned least, most;

    constexpr bool has(unsigned megabytes) const { return megabytes >= least && megabytes <= most; }
};
inline constexpr megabyte_range newimg_thd_sizes{5, 256};
inline constexpr megabyte_range newimg_nhd_sizes{5, 512};
inline constexpr megabyte_range newimg_vhd_sizes{2, 512};

[[nodiscard]] bool newimg_create_thd(std::string_view path, unsigned megabytes);
[[nodiscard]] bool newimg_create_nhd(std::string_view path, unsigned megabytes);
[[nodiscard]] bool newimg_create_hdi(std::string_view path, unsigned sasi_type);  // 0-6
[[nodiscard]] bool newimg_create_vhd(std::string_view path, unsigned megabytes);
