/*
 * Tests the names remembered for a folder, which are found again by the folder and the time it was
 * last written. The present is fixed, so the age passed to known decides alone what a test sees.
 * What is remembered outlives each test, which is why the tests use different folder names.
 */
#include "support/host/plain_entries.h"

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr host_ticks now = host_ticks(10'000'000'000'000);

// What a listing would know now of a folder last written that long ago.
std::shared_ptr<plain_entries> known(const std::string& folder, host_ticks age) {
    return plain_entries_of({folder, now - age}, now);
}

TEST(plain_entries, are_kept_while_the_folder_is_unchanged) {
    known("kept", 1h)->names.insert("a.txt");
    EXPECT_THAT(known("kept", 1h)->names, ElementsAre("a.txt"));
    known("kept", 1h)->names.insert("b.txt");
    EXPECT_THAT(known("kept", 1h)->names, ElementsAre("a.txt", "b.txt"));
    EXPECT_THAT(known("other", 1h)->names, IsEmpty());

    // A later write time drops the names, and they do not come back when the earlier time is asked
    // for again.
    EXPECT_THAT(known("kept", 59min)->names, IsEmpty());  // written since
    EXPECT_THAT(known("kept", 1h)->names, IsEmpty());
}

TEST(plain_entries, are_not_kept_for_a_folder_that_has_only_just_been_written) {
    // The age of -1h stands for a folder written in the future, as after a clock was set back. Two
    // seconds is the least age tried here that is kept.
    for (const host_ticks age : {host_ticks(0s), host_ticks(1s), host_ticks(-1h)}) {
        known("recent", age)->names.insert("a.txt");
        EXPECT_THAT(known("recent", age)->names, IsEmpty());
    }
    known("recent", 2s)->names.insert("a.txt");
    EXPECT_THAT(known("recent", 2s)->names, ElementsAre("a.txt"));
}

TEST(plain_entries, of_a_few_folders_are_kept_those_listed_last) {
    known("first", 1h)->names.insert("a.txt");
    known("second", 1h)->names.insert("a.txt");
    // Asking for "second" each time keeps it among the latest, while 31 new folders and "second"
    // push out "first".
    for (int folder = 0; folder < 31; ++folder) {
        known("second", 1h);
        known(std::to_string(folder), 1h);
    }
    EXPECT_THAT(known("second", 1h)->names, ElementsAre("a.txt"));
    EXPECT_THAT(known("first", 1h)->names, IsEmpty());
}

}  // namespace
