// The whole machine, in multiples of real time.
#include <unistd.h>

#include <fstream>

#include "bench/workloads.h"
#include "display/render/frame.h"
#include "machine/core/settings.h"
#include "tests/harness/test_machine.h"

namespace {

constexpr double frame_seconds = 1 / 56.4;

double resident_kilobytes() {
    long total_pages = 0, resident_pages = 0;
    std::ifstream("/proc/self/statm") >> total_pages >> resident_pages;
    return resident_pages * sysconf(_SC_PAGESIZE) / kilobyte;
}

// A default machine in the BIOS's wait for a key, with the cursor blinking, for an hour of its own time.
void waiting_for_a_key(benchmark::State& state) {
    constexpr unsigned frames_to_boot = 200;
    test_machine machine;
    if (machine.boot_guest("bios/wait_for_key", frames_to_boot))
        return state.SkipWithError("it did not wait");

    const double at_start = resident_kilobytes();
    for (auto _ : state) machine.run_frames(1);
    state.counters["grown_kb"] = resident_kilobytes() - at_start;
    report_real_time(state, frame_seconds);
}
BENCHMARK(waiting_for_a_key)->Iterations(3600 / frame_seconds);

// The fastest clock, a busy processor, a full redraw in every frame and all of the -86 board's voices.
void heaviest_machine(benchmark::State& state) {
    test_machine machine;
    machine_config.clk_mult = max_clock_multiple;
    machine_config.SampleHz = 44100;
    write_drum_samples(machine.folder);
    machine.power_on();
    fill_screen();
    start_every_voice();
    if (!start_mixed_work(state, "real")) return;

    for (auto _ : state) {
        display_refresh();
        feed_voices(frame_seconds);
        machine.run_frames(1);
        take_finished_rounds();
    }
    report_real_time(state, frame_seconds);
}
BENCHMARK(heaviest_machine);

}  // namespace
