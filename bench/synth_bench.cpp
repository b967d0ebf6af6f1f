// The built-in synthesiser at 44100 Hz, in multiples of real time.
#include "bench/workloads.h"

#include "audio/synth/synth.h"
#include "tests/harness/gf1_patch.h"
#include "tests/harness/test_machine.h"

namespace {

// The dearest kind of voice: a bidirectional loop with an envelope, tremolo and vibrato.
void synth_voices(benchmark::State& state) {
    constexpr unsigned rate = 44100;
    // One pass renders 512 / 44100 of a second, about 11.6 ms.
    constexpr size_t frames = 512;
    using namespace gf1_mode;
    const test_machine machine;
    machine.folder.write("timidity.cfg", "bank 0\n0 a");
    machine.folder.write("a.pat", patch_file({{.envelope_rates = {0x50, 0x50, 0x50},
                                               .envelope_offsets = {250, 240, 230},
                                               .tremolo = {10, 190, 100},
                                               .vibrato = {10, 190, 20},
                                               .modes = sixteen_bits | looping | bidirectional | envelope}}));
    // The patch files must be written by now. Loading every instrument here keeps file reading out
    // of the timed loop.
    const auto instruments = synthbank_create(rate);
    synthbank_load_all(*instruments);
    const auto synth = synth_open(instruments, frames);
    // Each voice gets a note of its own, from 50 up to 73 for 24 voices, and none is let go.
    for (int voice = 0; voice < state.range(0); ++voice)
        synth_short_message(*synth, midi::pack(midi::note_on, 50 + voice, 100));

    for (auto _ : state) benchmark::DoNotOptimize(synth_render(*synth, frames));
    // The braces make this a floating-point division; between integers it would give 0.
    report_real_time(state, double{frames} / rate);
}
// The run without voices shows the synthesiser's fixed cost, to be set against the run with 24.
BENCHMARK(synth_voices)->Arg(0)->Arg(24);

}  // namespace
