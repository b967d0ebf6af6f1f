// The headers of uncompressed Windows bitmap files.
#pragma once

#include <cstdint>
#include <optional>

#include "support/bytes.h"

#pragma pack(push, 1)
struct bmp_file {
    char signature[2];  // "BM"
    uint32_t file_size;
    uint16_t reserved[2];
    uint32_t pixel_offset;
};

struct bmp_info {
    uint32_t header_size;
    int32_t width;
    int32_t height;  // negative when the top row comes first
    uint16_t planes;
    uint16_t bits_per_pixel;
    uint32_t compression;
    uint32_t image_size;
    int32_t resolution[2];
    uint32_t colours_used;
    uint32_t colours_important;
};
#pragma pack(pop)
static_assert(sizeof(bmp_file) == 14 && sizeof(bmp_info) == 40);

// The palette follows the two headers, as 0x00RRGGBB entries.
inline constexpr uint32_t bmp_palette_offset = sizeof(bmp_file) + sizeof(bmp_info);

uint64_t bmp_row_stride(const bmp_info& info);
uint64_t bmp_image_size(const bmp_info& info);

// Headers for writing. Pictures of up to 8 bits get a full palette.
bmp_info bmp_info_header(int32_t width, int32_t height, uint16_t bits_per_pixel);
bmp_file bmp_file_header(const bmp_info& info);
byte_vector bmp_headers(const bmp_info& info);  // both, for the palette and the rows to be appended

// Whether the header describes an uncompressed picture whose size fits 31 bits.
[[nodiscard]] bool bmp_check_info(const bmp_info& info);

// A picture inside the bytes of a BMP file.
struct bmp_view {
    bmp_info info;
    byte_view palette;
    byte_view pixels;

    int32_t width() const { return info.width; }
    int32_t height() const { return info.height < 0 ? -info.height : info.height; }
    byte_view row(int32_t y) const;  // counted from the top
};

// Nothing unless the headers are usable and all the pixels are there.
std::optional<bmp_view> bmp_parse(byte_view file);
