// The host's disk fills up, or the program dies, in the middle of a write.
#include <sys/resource.h>

#include <csignal>

#include "storage/blank_image.h"
#include "tests/storage/storage_test.h"

namespace {

struct full_disk : storage_test {
    full_disk() {
        power_on();
        getrlimit(RLIMIT_FSIZE, &usual_limit);
        // Writing past the limit raises SIGXFSZ, which by default ends the program. Ignored, it
        // lets the write fail with an error, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    auto with_files_limited_to(rlim_t size, auto action) {
        // Only the soft limit is lowered; with the hard limit kept, the process may raise it again
        // without privileges.
        const rlimit limit{size, usual_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The caller judges the result after the limit is lifted, so the test's own output is not
        // cut off.
        const auto result = action();
        setrlimit(RLIMIT_FSIZE, &usual_limit);
        return result;
    }

    rlimit usual_limit;
};

TEST_F(full_disk, a_track_that_cannot_grow_fails_and_leaves_the_image_whole) {
    const byte_vector image = d88_image(noise_bytes(floppy_2hd.size()));
    const std::string path = folder.write("a.d88", image);
    ASSERT_TRUE(fdd_insert_image(0, path));
    // A ninth sector needs 1040 more bytes, and only 500 are allowed.
    EXPECT_EQ(with_files_limited_to(image.size() + 500, [] { return format_track(0, 1, 0, 9); }), 0x0240);
    EXPECT_TRUE(read_file(path) == image);
}

TEST_F(full_disk, a_track_that_cannot_be_added_at_the_end_leaves_nothing_of_itself) {
    const byte_vector image = d88_image({});
    const std::string path = folder.write("a.d88", image);
    ASSERT_TRUE(fdd_insert_image(0, path));
    // The new track needs 8320 bytes, so a part of it may reach the file and has to be cut off
    // again.
    EXPECT_EQ(with_files_limited_to(image.size() + 500, [] { return format_track(0, 77, 0); }), 0x0240);
    EXPECT_TRUE(read_file(path) == image);
}

// A second name for the old file shows what a crash at any moment would have left.
TEST_F(full_disk, tracks_are_not_moved_inside_the_only_copy) {
    const byte_vector image = d88_image(noise_bytes(floppy_2hd.size()));
    const std::string path = folder.write("a.d88", image);
    std::filesystem::create_hard_link(path, folder.path("old"));
    ASSERT_TRUE(fdd_insert_image(0, path));
    // The grown image must be a new file that takes over the name, since the link still leads to
    // the old one.
    EXPECT_EQ(format_track(0, 0, 0, 9), 0);
    EXPECT_TRUE(read_file(folder.path("old")) == image);

    make_read_only(path);
    EXPECT_EQ(format_track(0, 1, 0, 9), 0x0240) << "a file that may not be written is not replaced either";
}

TEST_F(full_disk, a_new_image_that_does_not_fit_leaves_no_file_and_spares_the_old_one) {
    const std::string old_path = folder.write("disks/old.nhd", "precious");
    EXPECT_FALSE(with_files_limited_to(2 * megabyte, [&] { return newimg_create_nhd(old_path, 5); }));
    // 100 bytes cannot hold even the 688 bytes before the first track.
    EXPECT_FALSE(with_files_limited_to(
        100, [&] { return newimg_create_d88(folder.path("disks/a.d88"), d88_media_2hd, ""); }));
    EXPECT_EQ(text_of_bytes(read_file(old_path)), "precious");
    // Only old.nhd is left, with no unfinished or temporary file beside it.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.path("disks"))), 1);
}

}  // namespace
