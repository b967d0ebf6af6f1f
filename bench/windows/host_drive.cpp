// How long the host drive takes over a folder of 1,000 files, against the host's own listing of it. It is run
// under Wine, where every entry that a listing has to check costs an open.
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "machine/core/settings.h"
#include "storage/hostdrive/host_folder.h"
#include "tests/harness/files.h"

namespace {

constexpr int file_count = 1000;
constexpr int runs = 9;

template <class Work>
double median_ms(Work work) {
    std::array<double, runs> times;
    for (double& time : times) {
        const auto start = std::chrono::steady_clock::now();
        work();
        time = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::ranges::nth_element(times, times.begin() + runs / 2);
    return times[runs / 2];
}

size_t host_listing(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    size_t count = 1;
    while (FindNextFileA(search, &found)) ++count;
    FindClose(search);
    return count;
}

bool open_one_file() {
    const std::optional<search_entry> found = hostdrv_resolve(R"(\FILE500.TXT)");
    return found && hostfile_open_read_within(machine_config.hdrvroot, found->host_path());
}

}  // namespace

int main() {
    const temp_folder folder;
    for (int i = 0; i < file_count; ++i) folder.write("root/file" + std::to_string(i) + ".txt", "data");
    machine_config.hdrvroot = folder.path("root");

    std::printf("The host drive over a folder of %d files, in ms (the median of %d runs):\n", file_count,
                runs);
    size_t listed = 0;
    const auto list = [&] { listed = hostdrv_list_folder(folder.path("root")).size(); };
    std::printf("  the host's own listing  %7.2f\n", median_ms([&] { host_listing(folder.path("root/")); }));
    std::printf("  a first listing         %7.2f\n", median_ms(list));  // of a folder written just now

    Sleep(2500);  // so that the folder counts as settled
    list();
    std::printf("  a listing again         %7.2f\n", median_ms(list));
    bool opened = false;
    std::printf("  an open                 %7.2f\n", median_ms([&] { opened = open_one_file(); }));
    if (listed == file_count && opened) return 0;
    std::printf("Listed %zu files, %s\n", listed, opened ? "opened one" : "and opened none");
    return 1;
}
