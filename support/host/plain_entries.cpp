/*
 * Keeps a short table of name sets, most recently used first, looked up by the folder's identity.
 * A set whose folder has been written since is replaced, not emptied, so a listing that still
 * holds it is undisturbed.
 */
#include "support/host/plain_entries.h"

#include <algorithm>
#include <array>

namespace {

constexpr auto settled_after = std::chrono::seconds(2);
constexpr size_t kept_folders = 32;

// The most recently listed first.
std::array<std::shared_ptr<plain_entries>, kept_folders> kept;

}  // namespace

std::shared_ptr<plain_entries> plain_entries_of(const folder_version& folder, host_ticks now) {
    auto fresh = std::make_shared<plain_entries>(plain_entries{folder, {}});
    if (now - folder.written < settled_after) return fresh;

    const auto same_folder = [&](const auto& entries) {
        return entries && entries->folder.identity == folder.identity;
    };
    auto found = std::ranges::find_if(kept, same_folder);
    if (found == kept.end()) {
        found = kept.end() - 1;
        // An empty slot makes the next test store the fresh set, whatever write time the dropped
        // folder had.
        found->reset();
    }
    if (!*found || (*found)->folder.written != folder.written) *found = std::move(fresh);
    std::rotate(kept.begin(), found, found + 1);
    return kept.front();
}
