/*
 * Checks the list of recently used floppy images and the shortening of paths for display. Adding
 * puts a name in front, picking only moves the selection, and the displayed lines depend on which
 * image is selected.
 */
#include "frontend/windows/logic/file_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

text_fits up_to(size_t length) {
    return [=](std::string_view text) { return text.size() <= length; };
}

}  // namespace

TEST(fdd_history, keeps_eight_images_and_each_once) {
    fdd_history history;
    // The 9 pushes out the 1. Then A replaces a, since case is ignored, and the repeated 2 moves
    // to the front.
    for (const char* name : {"1", "2", "a", "4", "5", "6", "7", "8", "9", "A", "2"}) history.add(name);
    EXPECT_THAT(history.names, ElementsAre("2", "A", "9", "8", "7", "6", "5", "4"));
}

TEST(fdd_history, a_picked_image_stays_the_selected_one_without_moving_up) {
    fdd_history history;
    for (const char* path : {R"(C:\x\c.d88)", R"(C:\y\B.d88)", R"(C:\x\a.d88)"}) history.add(path);
    // Images in the folder of the selected one are shown by name alone, the others with their
    // path.
    EXPECT_THAT(fdd_history_list(history, up_to(99)).lines, ElementsAre("a.d88", R"(C:\y\B.d88)", "c.d88"));

    EXPECT_EQ(history.pick(1), R"(C:\y\B.d88)");
    // An index past the end picks nothing and leaves the selection at 1.
    EXPECT_FALSE(history.pick(3));
    const fdd_list list = fdd_history_list(history, up_to(99));
    EXPECT_THAT(list.lines, ElementsAre(R"(C:\x\a.d88)", "B.d88", R"(C:\x\c.d88)"));
    EXPECT_EQ(list.selected, 1u);
    EXPECT_EQ(history.names[0], R"(C:\x\a.d88)");

    history.add("");
    EXPECT_FALSE(fdd_history_list(history, up_to(99)).selected);
}

TEST(fdd_history, a_long_path_loses_its_middle) {
    // The last folder and the name are kept even where they exceed the room. In the last case a
    // whole double-byte character would make 12 bytes for a room of 11, so none of it is shown.
    const struct {
        std::string_view path;
        size_t room;
        std::string_view shown;
    } cases[] = {
        {R"(C:\games\old\a.d88)", 18, R"(C:\games\old\a.d88)"},
        {R"(C:\games\old\a.d88)", 17, R"(C:\g...\old\a.d88)"},
        {R"(C:\games\old\a.d88)", 3, R"(...\old\a.d88)"},
        {R"(C:\games\a.d88)", 3, R"(C:\games\a.d88)"},
        {"a.d88", 3, "a.d88"},
        {"C:\\\x83\x5C\x83\x74\x83\x67\\x\\a", 11,
         R"(C:\...\x\a)"},  // a second byte that looks like a separator
    };
    for (const auto& [path, room, shown] : cases) EXPECT_EQ(toolwin_shorten_path(path, up_to(room)), shown);
}
