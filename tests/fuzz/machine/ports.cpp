// Any traffic on the ports and in mapped memory, with each sound board.
#include "display/render/snapshot.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

void run(fuzz_input& input) {
    const test_machine& machine = start_chosen_machine(input);
    const bool takes_screenshot = input.byte() == 0xFF;
    const uint16_t seed = input.word();
    repeat(input, 1000, work_a_device);
    improvise(seed, 2000, work_a_device);
    require_sound_machine();

    if (const auto picture = takes_screenshot ? snapshot_capture() : std::nullopt)
        require(snapshot_write_bmp(*picture, machine.folder.path("screen.bmp")), "a screenshot is written");
}

const fuzz_subject subject("ports", run, [] { return seeds_for_kinds(10, 2000); });

}  // namespace
