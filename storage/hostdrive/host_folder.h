// The host folder `hdrvroot` as the guest sees it.
//
// A DOS path never reaches the host. Each of its components is looked up in a listing of the folder before
// it, and the host path is made of the names found there; only a new file's name comes from the guest. What
// is listed, opened or created lies inside `hdrvroot`, wherever links or junctions in it would lead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "storage/hostdrive/fcb_name.h"
#include "support/host/file.h"
#include "support/path.h"
#include "support/strings.h"

struct search_entry {
    fcb_name name;
    uint8_t exists;  // 0: a name for a file that is yet to be created
    uint32_t valid_fields;
    uint32_t size;
    uint32_t attributes;
    uint16_t year;
    uint8_t month, day, hour, minute, second;
    uint8_t reserved;
    std::array<char, path_capacity> host_name;  // in a listing; of a resolved path, the whole host path

    bool is_folder() const { return attributes & file_attribute::directory; }
    std::string_view host_path() const { return str_field(host_name); }

    // 0 when the host did not say.
    uint16_t dos_date() const;
    uint16_t dos_time() const;
};
static_assert(sizeof(search_entry) == 292);  // saved byte for byte

// A folder that no listing describes, such as the root.
search_entry hostdrv_made_up_folder(std::string_view name);

// In the host's order. Of several files that get the same DOS name, only the first is listed.
std::vector<search_entry> hostdrv_list_folder(std::string_view host_path);

// The file or folder at a path such as \DIR\FILE.TXT.
std::optional<search_entry> hostdrv_resolve(std::string_view dos_path);

// The same, but the last component may name a file that does not exist and could.
std::optional<search_entry> hostdrv_resolve_for_creation(std::string_view dos_path);

// Whether a host path leads from `hdrvroot` down through ordinary names alone.
bool hostdrv_contains(std::string_view host_path);

bool hostdrv_is_writable();
