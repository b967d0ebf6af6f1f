// The renderer, in frames a second, and the processor's ways into graphics memory, in words a second.
#include "bench/workloads.h"
#include "display/render/frame.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/settings.h"
#include "tests/harness/test_machine.h"

namespace {

struct busy_screen : test_machine {
    busy_screen() {
        machine_config.GRCG_EGC = 3;
        power_on();
        fill_screen();
        pccore_draw_enabled = true;
    }
};

void draw_frames(benchmark::State& state, bool redraw) {
    // Built outside the timed loop, so starting the machine and filling the screen are not
    // counted.
    const busy_screen machine;
    for (auto _ : state) {
        if (redraw) display_refresh();
        pccore_draw_frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(draw_frames, unchanged, false);
BENCHMARK_CAPTURE(draw_frames, full_redraw, true);

void copy_words(benchmark::State& state, uint8_t charger_mode, bool shift_with_egc) {
    // The lower half of the plane is copied to the upper half, so no write changes a word that is
    // still to be read.
    constexpr uint32_t half = mem::plane_size / 2;
    const busy_screen machine;
    ioport_out8(0x7C, charger_mode);
    if (shift_with_egc) {
        out_bytes(0x6A, {0x07, 0x05});
        ioport_out16(0x4A4, 0x28F0);
        ioport_out16(0x4AC, 0x0030);
        ioport_out16(0x4AE, 636);
    }
    for (auto _ : state) {
        for (uint32_t address = mem::plane_b; address < mem::plane_b + half; address += 2)
            phys_write16(address + half, phys_read16(address));
    }
    // A pass moves one word for every two bytes of the half, and each word counts once for its
    // read and write together.
    state.SetItemsProcessed(state.iterations() * half / 2);
}
// The three runs make the same copy and differ only in the ports set beforehand, so their rates
// compare the paths into memory.
BENCHMARK_CAPTURE(copy_words, plain, 0x00, false);
BENCHMARK_CAPTURE(copy_words, charger, 0xC0, false);
BENCHMARK_CAPTURE(copy_words, egc, 0x80, true);

}  // namespace
