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

// Starts a listing and gives its first entry; null when the folder is missing or empty.
// "." and ".." are never listed.
hostdir hostdir_first(std::string_view folder, folder_entry& entry);

// False at the end.
bool hostdir_next(const hostdir& listing, folder_entry& entry);
