/*
 * Starts a real program in a folder of its own and drives it through window messages and the files
 * beside it. The constructor puts a copy of the program there; the profile and the disk have to
 * follow before start(), which boot_guest does in that order. start() fills `program` and
 * `window`, on which the commands, the exit and the pictures rely. What the guest sees comes back
 * through the screen: read_panel decodes it from pixels, and await_panel repeats that and leaves
 * the last readings in `panel`.
 */
#include "tests/windows/rig/program_test.h"

#include "tests/harness/disk_images.h"

process::process(const std::string& command_line, const std::string& current_folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created{};
    // The call takes a writable buffer, so it gets a temporary copy, which lives until the call
    // has returned.
    if (!CreateProcessA(nullptr, std::string(command_line).data(), nullptr, nullptr, FALSE, 0, nullptr,
                        current_folder.c_str(), &startup, &created))
        throw std::runtime_error("cannot start " + command_line);
    CloseHandle(created.hThread);
    handle_.reset(created.hProcess);
}

process::~process() {
    // Termination is asynchronous, hence the wait. The fixture declares `folder` before `program`,
    // so the process is gone before the folder is destroyed.
    TerminateProcess(handle_.get(), 1);
    WaitForSingleObject(handle_.get(), INFINITE);
}

bool process::is_running() const {
    return WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> process::await_exit() const {
    DWORD code;
    // The code is asked for after the end, since a running process would give STILL_ACTIVE. Empty
    // when patience runs out.
    if (!eventually([&] { return !is_running(); }) || !GetExitCodeProcess(handle_.get(), &code)) return {};
    return code;
}

program_test::program_test() {
    const std::string file = GetParam().name + std::string(".exe");
    folder.write(file, read_file(build_path(file)));
}

std::string program_test::own_file(const std::string& extension) const {
    return folder.path(GetParam().name + ("." + extension));
}

void program_test::write_profile(const std::string& lines, const std::string& path) const {
    // The default goes in front of the lines, because these may open further sections and a key
    // after them would land in the last one.
    const std::string defaults = lines.find("ITF_WORK") == std::string::npos ? "ITF_WORK=false\n" : "";
    const std::string text = "[" + std::string(GetParam().profile_section) + "]\n" + defaults + lines + "\n";
    folder.write(path.empty() ? GetParam().name + std::string(".ini") : path, text);
}

std::string program_test::profile_value(const char* key, const std::string& path) const {
    char text[512] = "";
    // The fallback text tells a missing key from an empty value.
    GetPrivateProfileStringA(GetParam().profile_section, key, "(absent)", text, sizeof(text),
                             (path.empty() ? own_file("ini") : folder.path(path)).c_str());
    return text;
}

void program_test::write_boot_disk(const std::string& guest) const {
    folder.write("a.d88", d88_image(read_file(build_path("guests/" + guest + ".bin"))));
}

std::string program_test::command_line(const std::string& arguments) const {
    return '"' + own_file("exe") + "\" " + arguments;
}

bool program_test::start(const std::string& arguments) {
    // A test may start again: emplace first destroys the earlier process, which ends it if it
    // still runs.
    program.emplace(command_line(arguments), folder.path());
    const auto is_shown = [&] {
        window = FindWindowA("VKZ-MainWindow", nullptr);
        return window && IsWindowVisible(window);
    };
    // An early exit ends the wait too, so a failed start does not use up the patience.
    return eventually([&] { return !program->is_running() || is_shown(); }) && program->is_running();
}

bool program_test::boot_guest(const std::string& guest, const std::string& profile_lines) {
    write_profile(profile_lines);
    write_boot_disk(guest);
    return start("a.d88");
}

bool program_test::boot_panel(const std::string& profile_lines) {
    return boot_guest("windows/panel", profile_lines) && await_panel();
}

void program_test::command(unsigned number) const {
    // Returns before the program has acted, so a test has to wait for the effect.
    PostMessageA(window, WM_COMMAND, number, 0);
}

void program_test::system_command(unsigned number) const {
    PostMessageA(window, WM_SYSCOMMAND, number, 0);
}

void program_test::keep_picture(HWND shown) {
    const char* const pictures = std::getenv("VKZ_PICTURES");
    if (!pictures) return;
    RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(700);  // nothing tells when another program's drawing has reached the display
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Counting from 10 keeps the numbers at two digits, so names sort in order:
    // the_key_dispvkzx6410.bmp, then 11.
    capture(frame_of(shown))
        .save(pictures + ("/" + test.substr(0, 12)) + GetParam().name +
              std::to_string(10 + pictures_kept_++) + ".bmp");
}

bool program_test::exit_program() {
    command(CMD_EXIT);
    return program->await_exit() == 0u;
}

std::optional<panel_readings> program_test::read_panel() const {
    constexpr point first_cell{65, 65};  // with the window's border
    constexpr extent cell{8, 4};
    constexpr int rows = 38;
    const screenshot shot =
        capture(rect_moved(rect_at(first_cell, {16 * cell.x, rows * cell.y}), origin_of(client_of(window))));

    // Each row of 16 cells is one word, the leftmost cell its top bit. Six rows come first, the
    // marker, frames, mouse x and y, buttons and key count, which leaves 32 of the 38 for keys.
    int row = 0;
    const auto next_word = [&] {
        uint16_t word = 0;
        for (int x = 0; x < shot.size.x; x += cell.x) word = word << 1 | (shot.at({x, row * cell.y}) != 0);
        ++row;
        return word;
    };
    if (next_word() != 0xA55A) return {};
    // The braces matter: they guarantee evaluation from left to right, and each next_word() moves
    // on by a row.
    panel_readings readings{next_word(),
                            {static_cast<int16_t>(next_word()), static_cast<int16_t>(next_word())},
                            static_cast<uint8_t>(next_word()),
                            {}};
    for (unsigned count = next_word(); count > 0 && row < rows; --count) readings.keys.push_back(next_word());
    return readings;
}

bool program_test::await_panel(const std::function<bool(const panel_readings&)>& condition) {
    bool met = false;
    const auto look = [&] {
        const std::optional<panel_readings> readings = read_panel();
        if (readings) panel = *readings;
        return met = readings && (!condition || condition(panel));
    };
    // The look comes before the check for an ended program, and `met` tells which of the two ended
    // the wait.
    return eventually([&] { return look() || !program->is_running(); }) && met;
}
