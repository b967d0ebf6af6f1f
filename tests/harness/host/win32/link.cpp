// Wine makes no links of its own, but it maps the host's links inside its drives and runs the host's
// programs, though without waiting for them. It takes a link for what it leads to, so the host removes the
// links too.
#include <process.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/harness/files.h"

namespace {

namespace fs = std::filesystem;

// As a Windows command line carries it.
std::string in_quotes(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    return quoted + '"';
}

// Starts a script of the host's shell in `folder`, with the arguments $1 and $2.
void start_script(const fs::path& folder, std::string_view script, std::string_view first,
                  std::string_view second = "") {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    _spawnl(_P_NOWAIT, R"(Z:\bin\sh)", "sh", "-c", in_quotes(script).c_str(), "sh", in_quotes(first).c_str(),
            in_quotes(second).c_str(), nullptr);
    fs::current_path(before);
}

void wait_until(const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    for (int tries = 0; tries < 1000 && !done(); ++tries) std::this_thread::sleep_for(10ms);
}

// Runs a script on the file $2 in the folder of `made`, and waits until it has run. The mark that it leaves
// is named so that Windows does not take it for a device, whatever $2 is.
void make_by_script(const fs::path& made, std::string_view script, std::string_view first = "") {
    const fs::path mark = made.parent_path() / ("made-" + made.filename().string());
    start_script(made.parent_path(), std::string(script) + R"( && touch "made-$2")", first,
                 made.filename().string());
    wait_until([&] { return fs::exists(mark); });
    fs::remove(mark);
}

}  // namespace

void temp_folder::link(std::string_view name, std::string_view target) const {
    make_by_script(path(name), R"(ln -s "$1" "$2")", target);
    has_links_ = true;
}

void temp_folder::make_pipe(std::string_view name) const {
    make_by_script(path(name), R"(mkfifo "$2")");
    has_links_ = true;
}

void temp_folder::host_write(std::string_view name, std::string_view text) const {
    make_by_script(path(name), R"(printf %s "$1" >"$2")", text);
    has_links_ = true;
}

void temp_folder::age(std::string_view name) const {
    make_by_script(path(name), R"(touch -d '1 hour ago' "$2")");
}

void temp_folder::remove_with_links(const std::string& folder) {
    const fs::path place = fs::path(folder).parent_path();  // without the final separator
    start_script(place.parent_path(), R"(rm -rf "$1")", place.filename().string());
    wait_until([&] { return !fs::exists(place); });
}
