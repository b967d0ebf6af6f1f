// The linked processor core on a boot sector of everyday integer work, in rounds of that work a second.
#include <benchmark/benchmark.h>

#include "cpu/cpu.h"
#include "machine/core/memory.h"
#include "machine/core/settings.h"
#include "machine/core/variant.h"
#include "machine/system/pccore.h"
#include "tests/harness/test_machine.h"

namespace {

constexpr uint16_t boot_segment = 0x1FC0;

// The sector counts its rounds down here. The count is wound back after every frame, so it never ends.
constexpr uint32_t rounds_left = 0x35002;
constexpr uint16_t all_rounds = 0xFFFF;

void mixed_work(benchmark::State& state, const char* file, uint8_t type) {
    const byte_vector sector = read_file(build_path(file));
    if (sector.empty()) return state.SkipWithError("no workload: configure with VKZ_WORKLOAD");

    test_machine machine;
    machine_config.clk_mult = 32;
    machine.power_on();
    cpu_type = type;
    phys_write_block(boot_segment * 16, sector);
    cpu_set_real_segment(seg_cs, boot_segment);
    guest::ip = 0;

    double rounds = 0;
    for (auto _ : state) {
        pccore_run_frame(false);
        rounds += all_rounds - phys_read16(rounds_left);
        phys_write16(rounds_left, all_rounds);
    }
    state.counters["rounds"] = {rounds, benchmark::Counter::kIsRate};
}
BENCHMARK_CAPTURE(mixed_work, real, "workload/real.bin", 0);

// Each machine has a second mode of its own.
BENCHMARK_CAPTURE(mixed_work, other, is_pc9821 ? "workload/paged.bin" : "workload/real.bin",
                  is_pc9821 ? 0 : cpu_type_v30)
    ->Name(is_pc9821 ? "mixed_work/paged" : "mixed_work/v30");

}  // namespace
