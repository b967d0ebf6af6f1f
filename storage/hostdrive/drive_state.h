// What the host drive remembers between calls: the driver's details, the open files and the running search.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/hostdrive/dos_records.h"
#include "storage/hostdrive/host_folder.h"

struct hostdrv_state {
    uint8_t is_open;
    uint8_t drive;  // 0 is A:
    uint8_t dos_major;
    uint8_t dos_minor;
    far_pointer data_area;
    uint32_t search_position;  // "." and ".." come before the listing
};
static_assert(sizeof(hostdrv_state) == 12);  // saved byte for byte
extern hostdrv_state hostdrv;

extern std::vector<search_entry> hostdrv_listing;

enum class file_access : uint32_t { read = 1, write = 2, read_write = 3 };

// Opens an existing file, or creates an empty one, and gives the number by which the guest will know it.
enum class open_action { open, create };
std::optional<uint16_t> hostdrv_open_file(std::string_view host_path, file_access access, open_action action);

const hostfile* hostdrv_file(uint16_t slot);  // null when it is not open
void hostdrv_close_file(uint16_t slot);
