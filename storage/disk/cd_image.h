// CD-ROM images: 2,048-byte sectors (ISO), whole 2,352-byte frames (raw), or a CUE sheet that names one of
// those and lists its tracks. The file must hold an ISO 9660 volume.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sxsi_unit;

// Bits of a CD-ROM unit's drive type.
inline constexpr uint8_t cd_has_data = 0x10;
inline constexpr uint8_t cd_has_audio = 0x20;

// Values of a track's control byte.
inline constexpr uint8_t cd_audio_track = 0x10;
inline constexpr uint8_t cd_data_track = 0x14;

struct cd_track {
    uint8_t control;
    uint8_t number;
    uint32_t start;
    bool operator==(const cd_track&) const = default;
};

struct cdimg_record {
    std::string path;              // of the file with the sectors
    uint16_t frame_size;           // the bytes that a sector takes up in it
    std::vector<cd_track> tracks;  // the last is the lead-out
};

// Fills the unit's description of its image.
[[nodiscard]] bool cdimg_open(sxsi_unit& unit, std::string_view path);

// Where in the file a sector's 2,048 bytes of data lie.
uint64_t cdimg_data_position(const cdimg_record& image, uint64_t sector);
