// The linked processor core on a boot sector of everyday integer work, in rounds of that work a second.
#include "bench/workloads.h"
#include "cpu/cpu.h"
#include "machine/core/settings.h"
#include "machine/system/pccore.h"
#include "tests/harness/test_machine.h"

namespace {

void mixed_work(benchmark::State& state, const char* mode, uint8_t type) {
    test_machine machine;
    machine_config.clk_mult = max_clock_multiple;
    machine.power_on();
    cpu_type = type;
    if (!start_mixed_work(state, mode)) return;

    double rounds = 0;
    for (auto _ : state) {
        pccore_run_frame(false);
        rounds += take_finished_rounds();
    }
    state.counters["rounds"] = {rounds, benchmark::Counter::kIsRate};
}
BENCHMARK_CAPTURE(mixed_work, real, "real", 0);

// Each machine has a second mode of its own.
BENCHMARK_CAPTURE(mixed_work, other, is_pc9821 ? "paged" : "real", is_pc9821 ? 0 : cpu_type_v30)
    ->Name(is_pc9821 ? "mixed_work/paged" : "mixed_work/v30");

}  // namespace
