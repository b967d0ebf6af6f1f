// Any traffic on the ports and in mapped memory, with each sound board.
#include <tuple>

#include "audio/reglog.h"
#include "display/render/snapshot.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

void run(fuzz_input& input) {
    const test_machine& machine = start_chosen_machine(input);
    // Values 0xF8 to 0xFF, 8 in 256, turn on both the sound log and the screenshot.
    const bool records = input.byte() >= 0xF8;
    if (records) std::ignore = reglog_open(machine.folder.path("sound.s98"));
    // Taken before the steps, which may use up the input and leave nothing to seed the noise with.
    const uint16_t seed = input.word();
    repeat(input, 1000, work_a_device);
    improvise(seed, 2000, work_a_device);
    require_sound_machine();

    // Runs whether or not a log was opened; an empty capture is skipped without failing the run.
    reglog_close();
    if (const auto picture = records ? snapshot_capture() : std::nullopt)
        require(snapshot_write_bmp(*picture, machine.folder.path("screen.bmp")), "a screenshot is written");
}

const fuzz_subject subject("ports", run, [] { return seeds_for_kinds(10, 2000); });

}  // namespace
