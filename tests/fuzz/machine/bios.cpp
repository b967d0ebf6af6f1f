// Calls of every BIOS service with any registers and parameters, over a work area that the guest may spoil.
#include "tests/fuzz/hostile_guest.h"

namespace {

void run(fuzz_input& input) {
    start_chosen_machine(input);
    const uint16_t seed = input.word();
    repeat(input, 40, call_bios);
    improvise(seed, 40, call_bios);
    require_sound_machine();
}

const fuzz_subject subject("bios", run, [] { return seeds_for_kinds(10, 1000); });

}  // namespace
