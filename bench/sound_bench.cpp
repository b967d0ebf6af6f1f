// The sound boards at 44100 Hz, in multiples of real time. The processor stands still.
#include "bench/workloads.h"
#include "machine/core/settings.h"
#include "tests/harness/memory_sound.h"
#include "tests/harness/test_machine.h"

namespace {

// The time passed in a step and the time that the voices are fed for must agree, so both use this.
constexpr double step_seconds = 0.02;

// Takes a plain function pointer, so the lambdas given to it cannot capture anything. Each step's
// work is done before its time passes.
void run_in_steps(benchmark::State& state, void (*each_step)()) {
    for (auto _ : state) {
        each_step();
        pass_seconds(step_seconds);
    }
    report_real_time(state, step_seconds);
}

void silent_board(benchmark::State& state) {
    test_machine machine;
    machine_config.SampleHz = 44100;
    // The board comes from the benchmark's argument, which gives each board a result of its own.
    machine_config.SNDboard = state.range();
    machine.power_on();
    run_in_steps(state, [] {});
}
BENCHMARK(silent_board)->Arg(int(soundboard_type::pc9801_86))->Arg(int(soundboard_type::spark));

void board_86_with_every_voice(benchmark::State& state) {
    test_machine machine;
    write_drum_samples(machine.folder);
    machine_config.SampleHz = 44100;
    machine.power_on();
    start_every_voice();
    run_in_steps(state, [] { feed_voices(step_seconds); });
}
BENCHMARK(board_86_with_every_voice);

}  // namespace
