// Guests and state files that mean harm. The sanitizers do most of the checking.
#include <random>

#include "audio/boards/fifo86.h"
#include "audio/boards/musicgen.h"
#include "audio/boards/opn_shadow.h"
#include "audio/boards/opn_timer.h"
#include "audio/chips/buzzer.h"
#include "audio/chips/codec.h"
#include "audio/chips/opna_adpcm.h"
#include "tests/audio/sound_test.h"

namespace {

using enum soundboard_type;

// The generator is default-seeded and gtest builds the fixture anew for each test, so a failing
// run of accesses comes back the same on the next run.
struct hostile_sound : sound_test {
    void work_ports_at_random(int accesses) {
        // Port 0x188 stands here three times and is so drawn three times in nine.
        constexpr uint16_t groups[] = {0x088, 0x188, 0x188, 0x188, 0x588, 0x0D8, 0xA460, 0xA468, 0xF40};
        while (accesses-- > 0) {
            const uint16_t group = groups[random() % std::size(groups)];
            // Two groups use odd ports as well and take offsets 0 to 7. The others take even
            // offsets, so 0x188 gives 0x188, 0x18A, 0x18C or 0x18E.
            const uint16_t port = group + (random() & (group == 0x0D8 || group == 0xF40 ? 7 : 6));
            // Small values reach the registers that matter more often.
            const uint8_t value = random() & (random() % 2 ? 0xFF : 0x1F);
            random() % 8 ? ioport_out8(port, value) : void(ioport_in8(port));
            // One access in 64 lets a millisecond pass, so 60000 accesses cover about 0.94 s in
            // which timers, FIFOs and mixing run on the values just written.
            if (random() % 64 == 0) pass_seconds(0.001);
        }
    }

    std::mt19937 random;
};

TEST_F(hostile_sound, whatever_a_guest_writes_the_state_stays_one_that_loads) {
    machine_config.volume_F = machine_config.volume_S = machine_config.volume_A = machine_config.volume_P =
        255;
    for (const soundboard_type board : {pc9801_14, pc9801_26_86, pc9801_118, chibi_oto, spark, amd98}) {
        for (const unsigned rate : {11025, 44100}) {
            fit(board, rate);
            work_ports_at_random(60000);
            save_and_load();
        }
    }
}

TEST_F(hostile_sound, a_record_that_would_index_or_overflow_is_refused) {
    // Lambdas without captures convert to plain function pointers, so each spoiler works on the
    // global state of the chip. Several values sit just past a range: 16 follows the last IRQ, 4
    // the last DMA channel, and 1024 needs an eleventh bit.
    const std::pair<soundboard_type, void (*)()> spoilers[] = {
        {pc9801_14, [] { musicgen.channel = 8; }},
        {pc9801_26, [] { opn_shadow.address[1] = 0x200; }},
        {pc9801_26, [] { opntimer.irq = 16; }},
        {pc9801_26, [] { opntimer.a = 1024; }},
        {pc9801_86, [] { fifo86.read_index = 0x10000; }},
        {pc9801_86, [] { fifo86.write_index = 0x10000; }},
        {pc9801_86, [] { fifo86.sample_shift = 40; }},
        {pc9801_86, [] { fifo86.position = INT32_MAX; }},
        {pc9801_86, [] { fifo86.held = -1; }},
        {pc9801_118, [] { codec.fifo_size = 513; }},
        {pc9801_118, [] { codec.fifo_bytes = 513; }},
        {pc9801_118, [] { codec.dma_channel = 4; }},
        {pc9801_118, [] { codec.irq = 16; }},
        {speak, [] { adpcm.read_index = 2; }},
        {speak, [] { adpcm.step_size = INT32_MAX; }},
    };
    for (const auto& [board, spoil] : spoilers) {
        fit(board);
        spoil();
        // Saving has to succeed with the spoiled value, or the refusal below would prove nothing
        // about loading.
        ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
        power_on();
        EXPECT_EQ(statefile_load(folder.path("state")), statefile_failed);
        // A refused load must leave a machine that still runs, so the ports are worked once more
        // under the sanitizers.
        work_ports_at_random(200);
    }
}

// Saving empties the beep's list, so it is the file that has to be spoiled.
TEST_F(hostile_sound, more_beep_events_than_the_list_holds_are_refused) {
    fit(none);
    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
    byte_vector file = read_file(folder.path("state"));
    const auto sections = statefile_split(file).value();
    const byte_view record = std::ranges::find(sections, "BEEP", &statefile_section::name)->data;
    beep.event_count = 257;
    // The section's data is a view into the file's own bytes, so the difference of the pointers is
    // the record's offset. The whole live structure goes over it, with its count of 257.
    write_le<decltype(beep)>(file, record.data() - file.data(), beep);
    EXPECT_EQ(statefile_load(folder.write("state", file)), statefile_failed);
}

}  // namespace
