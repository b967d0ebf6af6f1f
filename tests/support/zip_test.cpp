// The archives are made by the build, with Info-ZIP's zip.
#include <gtest/gtest.h>

#include "support/stream.h"
#include "tests/harness/files.h"

namespace {

const byte_vector original = read_file(build_path("archives/text.txt"));

// The result is shortened to what was really read, so a read across the end gives fewer than count
// bytes.
byte_vector read_at(stream& from, int64_t offset, seek_from origin, size_t count) {
    stream_seek(from, offset, origin);
    byte_vector bytes(count);
    bytes.resize(stream_read(from, bytes));
    return bytes;
}

// Asks for twice the expected size, so that a member that yields too much does not pass as equal.
byte_vector read_all(stream& from) {
    return read_at(from, 0, seek_from::begin, 2 * original.size());
}

TEST(zip, members_read_and_seek_like_files) {
    for (const std::string archive : {"stored", "deflated", "streamed"}) {
        SCOPED_TRACE(archive);
        const std::string path = build_path("archives/" + archive + ".zip#text.txt");
        EXPECT_EQ(stream_attributes(path), 0x21u);

        std::optional<stream> member = stream_open_read(path);
        EXPECT_EQ(read_all(*member), original);
        EXPECT_EQ(read_at(*member, 50000, seek_from::begin, 100), slice(original, 50000, 100));
        // The read before ended at 50100, so this goes back to 10000, behind data already passed.
        EXPECT_EQ(read_at(*member, -40100, seek_from::current, 20000), slice(original, 10000, 20000));
        EXPECT_EQ(read_at(*member, -10, seek_from::end, 100), slice(original, original.size() - 10, 10));
        // A seek far before the start stops at 0 instead of wrapping around.
        EXPECT_EQ(stream_seek(*member, INT64_MIN, seek_from::current), 0);
        EXPECT_EQ(stream_write(*member, original), 0u);
    }
}

TEST(zip, names_are_exact_and_archives_read_only) {
    EXPECT_FALSE(stream_open_read(build_path("archives/stored.zip#TEXT.TXT")));
    EXPECT_FALSE(stream_attributes(build_path("archives/text.txt#text.txt")));
    // The temporary folder lives until the end of the whole expression, so a missing folder is not
    // what makes this fail.
    EXPECT_FALSE(stream_create(temp_folder().path("a.zip#b")));
}

TEST(zip, no_damage_to_the_directory_yields_more_than_the_member) {
    const temp_folder folder;
    const byte_vector archive = read_file(build_path("archives/deflated.zip"));
    // The one directory entry has 46 fixed bytes and the eight of the name text.txt; the end
    // record without a comment has 22.
    constexpr size_t directory_and_end_record = 46 + 8 + 22;
    for (size_t back = 1; back <= directory_and_end_record; ++back) {
        byte_vector damaged = archive;
        // Each round spoils a single byte, counted from the end of a fresh copy.
        damaged[archive.size() - back] = 0xFF;
        std::optional<stream> member = stream_open_read(folder.write("a.zip", damaged) + "#text.txt");
        // Refusing the damaged archive and reading the right contents are both fine; other or
        // longer contents are not.
        EXPECT_TRUE(!member || read_all(*member) == original) << back;
    }
}

}  // namespace
