// The fixture for tests of the real programs. Each test gets a copy of its program in an empty folder.
//
//   using dialogs = program_test;
//   INSTANTIATE_TEST_SUITE_P(, dialogs, both_programs, program_label);
//   TEST_P(dialogs, open) { ASSERT_TRUE(boot_panel("comfirm_=true")); command(CMD_RESET); ... }
//
// Its name decides what kind of sandbox a test runs in: see the script `sandbox`.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "frontend/resources/commands.h"
#include "tests/harness/files.h"
#include "tests/windows/rig/desktop.h"

struct program_under_test {
    const char* name;
    const char* title;
    const char* profile_section;
};
inline constexpr program_under_test pc9821_program{"vkz1x64", "Veskamorenta 21 x64", "Veskamorenta21"};
inline constexpr program_under_test pc9801_program{"vkzx64", "Veskamorenta II x64", "VeskamorentaII"};
inline const auto both_programs = testing::Values(pc9821_program, pc9801_program);

inline void PrintTo(const program_under_test& program, std::ostream* out) {
    *out << program.name;
}

inline std::string program_label(const testing::TestParamInfo<program_under_test>& info) {
    return info.param.name;
}

// Ended, if it is still running, at the end of its scope.
class process {
public:
    process(const std::string& command_line, const std::string& current_folder);
    process(const process&) = delete;
    ~process();

    bool is_running() const;
    std::optional<DWORD> await_exit() const;  // the exit code

private:
    owned_handle<HANDLE, CloseHandle> handle_;
};

// What tests/guests/windows/panel.asm shows.
struct panel_readings {
    uint16_t frames;
    point mouse;
    uint8_t mouse_buttons;
    std::vector<int> keys;  // the first 32 codes that it received
};

class program_test : public testing::TestWithParam<program_under_test> {
protected:
    program_test();

    // The program's own file with that extension.
    std::string own_file(const std::string& extension) const;

    // Lines of the main section, and any further sections. The power-on test is skipped unless they ask for
    // it.
    void write_profile(const std::string& lines, const std::string& path = "") const;
    std::string profile_value(const char* key, const std::string& path = "") const;

    // "a.d88", with tests/guests/<guest>.asm from its boot sector on.
    void write_boot_disk(const std::string& guest) const;

    std::string command_line(const std::string& arguments) const;

    // Starts the program in its folder, and waits for its main window.
    [[nodiscard]] bool start(const std::string& arguments = "");

    // All of the above.
    [[nodiscard]] bool boot_guest(const std::string& guest, const std::string& profile_lines = "");

    // The same with the panel as the guest, and waits for that to show.
    [[nodiscard]] bool boot_panel(const std::string& profile_lines = "");

    // Commands are posted, and are carried out in order.
    void command(unsigned number) const;
    void system_command(unsigned number) const;

    // Closes the main window. True when the program then ends with code 0.
    [[nodiscard]] bool exit_program();

    screenshot client_picture() const { return capture(client_of(window)); }

    // With VKZ_PICTURES naming a folder, saves the window there as it looks now, to be looked at by eye.
    void keep_picture(HWND shown);

    // Nothing while the panel is not to be seen upright and unscaled in the window.
    std::optional<panel_readings> read_panel() const;
    [[nodiscard]] bool await_panel(const std::function<bool(const panel_readings&)>& condition = {});

    temp_folder folder;
    std::optional<process> program;
    HWND window = nullptr;
    panel_readings panel{};  // as await_panel saw it last

private:
    int pictures_kept_ = 0;
};
