// Hard-disk images in the real programs, as a guest uses them.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/bits.h"
#include "tests/harness/disk_images.h"
#include "tests/windows/rig/program_test.h"

using hard_disks = program_test;
// Lets guests write to or format hard-disk images, then checks the files on the host. Each test
// writes an image, names it in the profile, boots the guest and waits for the program to end, with
// exit code 0 meaning that the guest was content. Only then are the file's size and contents read.
// Both suites use the same fixture under two names, so the large one can run for a single program.
INSTANTIATE_TEST_SUITE_P(, hard_disks, both_programs, program_label);

// Takes 256 MB of disk space.
using large_disk = program_test;
INSTANTIATE_TEST_SUITE_P(, large_disk, testing::Values(pc9821_program), program_label);

namespace {

constexpr auto patience = std::chrono::seconds(60);

// Gives an empty vector if the file is missing or too short, which then differs from the block a
// test expects.
byte_vector file_bytes(const std::string& path, uint64_t offset, size_t length) {
    byte_vector bytes(length);
    std::ifstream file(path, std::ios::binary);
    file.seekg(offset).read(reinterpret_cast<char*>(bytes.data()), length);
    return file ? bytes : byte_vector();
}

}  // namespace

// The guest writes the last sector of the first disk, or formats the whole SCSI disk.
TEST_P(hard_disks, headers_that_claim_terabytes_are_refused_and_the_guest_finishes) {
    // 65535 * 255 * 255 is 4,261,413,375 sectors, just under 2^32, and about 2.2 TB at 512 bytes
    // each. The files themselves stay small.
    constexpr hard_disk_layout largest{65535, 255, 255, 512};
    const struct {
        const char *name, *setting;
        byte_vector image;
    } cases[] = {
        {"2 TB.nhd", "HDD1FILE", nhd_image({}, largest)},
        {"4 TB.hdi", "HDD1FILE", hdi_image({}, {65535, 255, 255, 1024})},
        {"4 GB.thd", "HDD1FILE", thd_image({}, 65535)},
        {"data at 4 GB.nhd", "HDD1FILE", with_field(nhd_image({}, {10, 4, 16, 512}), 0x110, 0xFFFFFFFF)},
        {"1 TB.hdd", "SCSIHDD0", slice(with_field(vhd_image({}, largest), 0x94, 0xFFFFFFFF), 0, 220)},
    };
    for (const auto& [name, setting, image] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.write(name, image);
        ASSERT_TRUE(boot_guest("windows/use_hard_disks", setting + ("=" + path)));
        ASSERT_TRUE(eventually([&] { return !program->is_running(); }, patience));
        EXPECT_EQ(program->await_exit(), 0u);
        EXPECT_EQ(std::filesystem::file_size(path), image.size());
        // Reads the file only if its size is right, since one that had grown could be far too
        // large to load.
        if (std::filesystem::file_size(path) == image.size()) {
            EXPECT_TRUE(read_file(path) == image);
        }
    }
}

// The guest formats the whole disk, and fails unless the format succeeds. The BIOS keeps only 4 bits of a
// SCSI disk's heads, and the capacity is the header's total.
TEST_P(hard_disks, a_scsi_disk_that_the_bios_can_describe_is_formatted_to_its_capacity) {
    // The geometry gives 100 * 8 * 32 = 25600 sectors, but the total at 0x94 is replaced. The size
    // must follow that total: 220 + 30000 * 512 = 15,360,220 bytes.
    constexpr hard_disk_layout layout{100, 8, 32, 512};
    const struct {
        const char* name;
        byte_vector image;
        uint64_t size_after;
    } cases[] = {
        {"16 heads.hdd", vhd_image({}, {64, 16, 32, 512}), 220 + megabyte},
        {"rounded down.hdd", with_field(vhd_image({}, layout), 0x94, 30000), 220 + 30000 * 512},
        {"rounded up.hdd", with_field(vhd_image({}, layout), 0x94, 20000), 220 + 20000 * 512},
    };
    for (const auto& [name, image, size_after] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.write(name, image);
        ASSERT_TRUE(boot_guest("windows/use_hard_disks", "SCSIHDD0=" + path));
        ASSERT_TRUE(eventually([&] { return !program->is_running(); }, patience));
        EXPECT_EQ(program->await_exit(), 0u);
        EXPECT_EQ(std::filesystem::file_size(path), size_after);
        const byte_vector end = file_bytes(path, size_after - 4096, 4096);
        // If the file is expected to keep its size, its end must be as it was; otherwise it must
        // hold the E5 bytes of the format.
        EXPECT_EQ(end, size_after == image.size() ? slice(image, image.size() - 4096, 4096)
                                                  : byte_vector(4096, 0xE5));
    }
}

// The guest formats the whole disk, which takes some time.
TEST_P(large_disk, the_window_answers_while_it_is_formatted_whole) {
    constexpr hard_disk_layout layout{256 * 16, 8, 32, 256};
    constexpr uint64_t capacity = uint64_t{256} * megabyte;
    // Cut to the header and 1024 bytes of data, so that the formatting has to make the file grow
    // to its 256 MB.
    const std::string path = folder.write("a.hdd", slice(vhd_image({}, layout), 0, 220 + 1024));
    ASSERT_TRUE(boot_guest("windows/use_hard_disks", "SCSIHDD0=" + path));

    std::chrono::steady_clock::duration longest{};
    unsigned answers = 0;
    ASSERT_TRUE(eventually(
        [&] {
            const auto start = std::chrono::steady_clock::now();
            DWORD_PTR result;
            // WM_NULL does nothing, so an answer shows only that the window's thread handles
            // messages. A window that hangs costs the full 1000 ms, which the limit on the longest
            // wait then catches.
            if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) ++answers;
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
            return !program->is_running();
        },
        patience));
    EXPECT_EQ(program->await_exit(), 0u);
    EXPECT_LT(longest, std::chrono::seconds(1));
    // Guards against a run that ended too soon to show anything about the window.
    EXPECT_GT(answers, 10u);
    EXPECT_EQ(std::filesystem::file_size(path), 220 + capacity);
    EXPECT_EQ(file_bytes(path, 220 + capacity - 4096, 4096), byte_vector(4096, 0xE5));
}
