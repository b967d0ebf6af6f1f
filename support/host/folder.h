// Host folder listings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/date_time.h"

struct folder_entry {
    std::string name;
    uint32_t size;        // the low 32 bits
    uint32_t attributes;  // file_attribute bits
    date_time written;
};

struct hostdir_listing;
void hostdir_close(hostdir_listing* listing);

struct hostdir_closer {
    void operator()(hostdir_listing* listing) const { hostdir_close(listing); }
};
using hostdir = std::unique_ptr<hostdir_listing, hostdir_closer>;

// Whether a name may be listed. It is asked before anything of that name is opened.
using hostdir_name_filter = bool (*)(std::string_view name);

// Starts a listing of a folder inside `root` and gives its first entry; null when the folder is missing,
// empty or, by whatever way its path took, outside. Only files and folders are listed, never "." or "..",
// a device, a pipe or an entry that leads outside `root`; a link that stays inside is described by what it
// leads to. Nothing that the listing does waits on another program.
hostdir hostdir_first(std::string_view root, std::string_view folder, folder_entry& entry,
                      hostdir_name_filter may_list = nullptr);

// False at the end.
bool hostdir_next(const hostdir& listing, folder_entry& entry);
