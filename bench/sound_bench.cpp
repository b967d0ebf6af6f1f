// The sound boards at 44100 Hz, in multiples of real time. The processor stands still.
#include <benchmark/benchmark.h>

#include "machine/core/ioport.h"
#include "machine/core/settings.h"
#include "tests/harness/memory_sound.h"
#include "tests/harness/sound_driver.h"
#include "tests/harness/test_machine.h"

namespace {

constexpr unsigned steps_per_second = 50;
const opn_driver opn;

void run_in_steps(benchmark::State& state, void (*each_step)()) {
    for (auto _ : state) {
        each_step();
        pass_seconds(1.0 / steps_per_second);
    }
    state.counters["x_real_time"] = {1.0 * state.iterations() / steps_per_second,
                                     benchmark::Counter::kIsRate};
}

void silent_board(benchmark::State& state) {
    test_machine machine;
    machine_config.SampleHz = 44100;
    machine_config.SNDboard = state.range();
    machine.power_on();
    run_in_steps(state, [] {});
}
BENCHMARK(silent_board)->Arg(int(soundboard_type::pc9801_86))->Arg(int(soundboard_type::spark));

// Six FM channels with feedback, three PSG channels with noise, six drums and stereo PCM, fed through its
// port.
void board_86_with_every_voice(benchmark::State& state) {
    test_machine machine;
    for (const std::string drum : {"bd", "sd", "top", "hh", "tom", "rim"})
        write_flat_wave(machine.folder, "2608_" + drum + ".wav", 1000, 22050);
    machine_config.SampleHz = 44100;
    machine.power_on();

    ioport_out8(0xA460, 1);
    for (unsigned channel = 0; channel < 6; ++channel) {
        opn.set_up_fm(channel);
        opn.write_fm(channel, 0xB0, 0x28 + channel);
        opn.key_fm(channel, 0b1111);
        opn.write(0x18 + channel, 0xDF);
    }
    opn.write({{0, 200}, {2, 150}, {4, 100}, {6, 8}, {7, 0x80}, {8, 15}, {9, 15}, {10, 15}, {0x11, 0x3F}});
    ioport_out8(0xA466, 0xA0);
    ioport_out8(0xA468, 0x80);

    run_in_steps(state, [] {
        opn.write(0x10, 0x3F);
        for (unsigned i = 0; i < 4 * 44100 / steps_per_second; ++i) ioport_out8(0xA46C, i);
    });
}
BENCHMARK(board_86_with_every_voice);

}  // namespace
