/*
 * Gives a test machine work by writing straight to its memory, registers and ports.
 * start_mixed_work places guest code and aims CS:IP at it, and take_finished_rounds then reads
 * that code's count from guest memory. Sound needs an order: the drum samples come first,
 * start_every_voice sets up the channels, and feed_voices then strikes the drums and fills the PCM
 * port.
 */
#include "bench/workloads.h"

#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc.h"
#include "machine/core/ioport.h"
#include "tests/harness/sound_driver.h"
#include "tests/harness/test_machine.h"

namespace {

constexpr uint16_t boot_segment = 0x1FC0;
constexpr uint32_t rounds_left = 0x35002;
constexpr uint16_t all_rounds = 0xFFFF;

constexpr opn_driver opn;

}  // namespace

bool start_mixed_work(benchmark::State& state, const std::string& mode) {
    const byte_vector sector = read_file(build_path("workload/" + mode + ".bin"));
    // This marks the run as skipped but does not return, so the caller has to stop on the false
    // result.
    if (sector.empty()) state.SkipWithError("no workload: configure with VKZ_WORKLOAD");
    phys_write_block(boot_segment * 16, sector);
    cpu_set_real_segment(seg_cs, boot_segment);
    guest::ip = 0;
    return !sector.empty();
}

unsigned take_finished_rounds() {
    // The count runs down from FFFFh: if it reads FFF0h, 15 rounds are done.
    const unsigned rounds = all_rounds - phys_read16(rounds_left);
    phys_write16(rounds_left, all_rounds);
    return rounds;
}

void fill_screen() {
    for (const byte_span memory :
         {memory_range(mem::text_codes, 0x3000), memory_range(mem::plane_b, 0x18000)})
        std::ranges::copy(noise_bytes(memory.size()), memory.begin());
    out_bytes(0x68, {0x08});
    out_bytes(0x6A, {0x01});
    out_bytes(0x62, {0x0D});
    out_bytes(0xA2, {0x0D});
    gdc.slave.params[gdc_param::csrform] = 0;
}

void write_drum_samples(const temp_folder& folder) {
    for (const std::string drum : {"bd", "sd", "top", "hh", "tom", "rim"})
        write_flat_wave(folder, "2608_" + drum + ".wav", 1000, 22050);
}

void start_every_voice() {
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
}

void feed_voices(double seconds) {
    opn.write(0x10, 0x3F);
    const unsigned frames = 44100 * seconds;
    // Four bytes make a stereo frame, so half a second is 22050 frames and 88200 writes.
    for (unsigned i = 0; i < 4 * frames; ++i) ioport_out8(0xA46C, i);
}

void report_real_time(benchmark::State& state, double seconds) {
    // The rate divides by the measured time: 10 iterations of 0.5 s in 2 s give 2.5.
    state.counters["x_real_time"] = {state.iterations() * seconds, benchmark::Counter::kIsRate};
}
