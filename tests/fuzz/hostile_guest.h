// A guest that does whatever the input says: to the ports, to mapped memory and to the BIOS.
#pragma once

#include "tests/fuzz/fuzzer.h"
#include "tests/harness/disk_images.h"
#include "tests/harness/test_machine.h"

// The one machine, with the default settings at the slowest clock and no test firmware; not yet reset.
test_machine& fresh_machine();

// The same, started with the boards, switches and screen that the input chooses, and disks of every kind.
test_machine& start_chosen_machine(fuzz_input& input);
inline constexpr size_t machine_choices_size = 15;  // the bytes that it takes

// Tracks of real length, but few of them.
inline constexpr floppy_layout short_floppy{2, 8, 3, floppy_2hd.d88_media, floppy_2hd.fdi_media};

// Lets the BIOS set up its vectors and work area.
void await_bios();

// Each takes one step from the input.
void work_a_device(fuzz_input& input);
void call_bios(fuzz_input& input);
void call_disk_bios(fuzz_input& input, uint8_t device);

// Repeats a step until the input ends, or for as many times as keep a run short.
void repeat(fuzz_input& input, unsigned most_steps, const std::function<void(fuzz_input&)>& step);

// Follows up with that many steps of noise, which the input only seeds. Starting the machine costs more than
// most inputs' own steps.
void improvise(uint16_t seed, unsigned steps, const std::function<void(fuzz_input&)>& step);

// Runs a frame, and checks that the state is one that loads.
void require_sound_machine();
