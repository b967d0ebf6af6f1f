// Work for the processor, the display and the sound board of a machine that is switched on.
#pragma once

#include <benchmark/benchmark.h>

#include "tests/harness/files.h"

// Starts a boot sector of everyday integer work, "real" or "paged". Without the file, skips the benchmark.
[[nodiscard]] bool start_mixed_work(benchmark::State& state, const std::string& mode);

// The rounds done since the last call. It winds the sector's count back, so that the work never ends.
unsigned take_finished_rounds();

// 640 x 400 in 16 colours, with every cell of text and every byte of graphics in use.
void fill_screen();

// Before the machine is switched on.
void write_drum_samples(const temp_folder& folder);

// The -86 board's six FM channels with feedback, its three PSG channels with noise, and stereo PCM.
void start_every_voice();

// Strikes the six drums and feeds the PCM port for that long.
void feed_voices(double seconds);

// Reports multiples of real time, when each iteration stood for `seconds`.
void report_real_time(benchmark::State& state, double seconds);
