// The header that FDI floppy images and HDI hard-disk images share.
#pragma once

#include <cstdint>

struct geometry_header {
    uint32_t reserved;
    uint32_t type;
    uint32_t data_offset;
    uint32_t data_size;
    uint32_t sector_size;
    uint32_t sectors;  // in a track
    uint32_t heads;
    uint32_t cylinders;
};
static_assert(sizeof(geometry_header) == 32);
