/*
 * Runs the numbered save dialog against a folder where 0, 1 and 3 are taken and expects the gap,
 * 2, to be proposed. A second thread accepts the dialog, since the call does not return while it
 * is open.
 */
#include "frontend/dialogs/framework/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/harness/files.h"
#include "tests/windows/rig/desktop.h"

TEST(file_dialogs, propose_the_first_free_number_and_leave_the_current_directory_alone) {
    const temp_folder folder;
    for (const char* name : {"VKZ_0000.BMP", "VKZ_0001.BMP", "VKZ_0003.BMP"}) folder.write(name, "taken");
    const std::filesystem::path before = std::filesystem::current_path();

    // The thread must start before the call that it answers. It is joined at the end of the test,
    // before `folder` goes.
    const std::jthread user([] { EXPECT_TRUE(close_dialog(await_window("Save it"), IDOK)); });
    constexpr file_filter filters[] = {{"Pictures", "*.bmp"}};
    EXPECT_EQ(dialog_save_numbered_file(nullptr, {"Save it", "bmp", filters}, folder.path("VKZ_%04d.BMP")),
              folder.path("VKZ_0002.BMP"));
    EXPECT_EQ(std::filesystem::current_path(), before);
}
