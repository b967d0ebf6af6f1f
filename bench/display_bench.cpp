// The renderer, in frames a second, and the processor's ways into graphics memory, in words a second.
#include <benchmark/benchmark.h>

#include "display/hardware/gdc.h"
#include "display/render/frame.h"
#include "machine/core/ioport.h"
#include "tests/harness/test_machine.h"

namespace {

// 640 x 400 in 16 colours, with every cell of text and every byte of graphics in use.
struct busy_screen : test_machine {
    busy_screen() {
        machine_config.GRCG_EGC = 3;
        power_on();
        for (const byte_span memory :
             {memory_range(mem::text_codes, 0x3000), memory_range(mem::plane_b, 0x18000)})
            std::ranges::copy(noise_bytes(memory.size()), memory.begin());
        out_bytes(0x68, {0x08});
        out_bytes(0x6A, {0x01});
        out_bytes(0x62, {0x0D});
        out_bytes(0xA2, {0x0D});
        gdc.slave.params[gdc_param::csrform] = 0;
        pccore_draw_enabled = true;
    }
};

void draw_frames(benchmark::State& state, bool redraw) {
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
    state.SetItemsProcessed(state.iterations() * half / 2);
}
BENCHMARK_CAPTURE(copy_words, plain, 0x00, false);
BENCHMARK_CAPTURE(copy_words, charger, 0xC0, false);
BENCHMARK_CAPTURE(copy_words, egc, 0x80, true);

}  // namespace
