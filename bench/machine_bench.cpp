// The whole machine, in multiples of real time.
#include <benchmark/benchmark.h>

#include "tests/harness/test_machine.h"

namespace {

constexpr double frames_per_second = 56.4;

void run_in_frames(benchmark::State& state) {
    for (auto _ : state) test_machine::run_frames(1);
    state.counters["x_real_time"] = {state.iterations() / frames_per_second, benchmark::Counter::kIsRate};
}

void halted_machine(benchmark::State& state) {
    test_machine machine;
    machine.power_on();
    machine.load_code(byte_vector{0xF4});
    run_in_frames(state);
}
BENCHMARK(halted_machine);

}  // namespace
