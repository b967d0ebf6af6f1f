// What is known of host folders' entries: which of them are plain, a file or folder of the folder itself
// under its own name and no link, junction or device. Finding that out costs an open of each entry on
// Windows, so it is kept while the folder is the same folder and unchanged: putting a link in the place of an
// entry, or any other entry, moves the folder's time of last write. Only the verdicts are kept; what an entry
// holds, and whatever leads elsewhere, is looked at afresh by every listing. A POSIX listing needs none of
// this: the status that it reads for an entry's size says also whether the entry is a link.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

// Host time, in the 100 ns steps of Windows, from any fixed point.
using host_ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

struct folder_version {
    std::string identity;  // the resolved path, and whatever else tells this folder from another
    host_ticks written;
};

struct plain_entries {
    folder_version folder;
    std::set<std::string, std::less<>> names;
};

// The verdicts on the folder as it is now, to be read and added to by one listing. They are kept for later
// listings only when the folder was last written two seconds or more before `now`, as a change made within
// the same tick of the host's clock would not have moved that time. A few folders are kept, the oldest
// dropped first.
std::shared_ptr<plain_entries> plain_entries_of(const folder_version& folder, host_ticks now);
