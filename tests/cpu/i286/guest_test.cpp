// Whole programs, on the 80286 and on the V30.
#include "cpu/cpu.h"
#include "machine/core/dmac.h"
#include "tests/harness/machine_test.h"

namespace {

// Each test runs twice, once with cpu_type 0, the 80286, and once with the V30. The type is set
// after power_on and before a program is loaded.
class either_processor : public machine_test, public testing::WithParamInterface<bool> {
protected:
    either_processor() {
        power_on();
        cpu_type = bits_if(is_v30(), cpu_type_v30);
    }

    static bool is_v30() { return GetParam(); }

    // A failed ASSERT leaves only this function, so the checks behind a call still run, on
    // whatever state the program left.
    static void run(const std::string& name) {
        load_guest("i286/" + name);
        ASSERT_TRUE(run_until_finished());
    }
};

INSTANTIATE_TEST_SUITE_P(guest, either_processor, testing::Bool(),
                         [](const auto& test) { return test.param ? "v30" : "i286"; });

TEST_P(either_processor, programs_can_tell_which_it_is) {
    run("identify");
    EXPECT_EQ(guest::bx, is_v30() ? 0x00FE : 0x0100);
    EXPECT_EQ(guest::bp, is_v30() ? 0xF202 : 0x0202);
    EXPECT_EQ(guest::si, is_v30() ? 0x0000 : 0x1234);
    EXPECT_EQ(guest::di, is_v30() ? 2 : 0);
}

TEST_P(either_processor, dma_leaves_its_bank_only_on_the_80286) {
    dmac.channel[1].ready = true;
    dmac.channel[1].procs = {
        .write = nullptr, .read = [] { return uint8_t{0xA5}; }, .notify = [](dma_notice) { return true; }};
    run("dma_wrap");
    // The device delivers nothing but 0xA5. Behind 0x1FFFF the 80286 goes on to 0x20000 while the
    // V30 wraps to 0x10000, and the place that the other processor would use must stay untouched.
    EXPECT_EQ(phys_read16(0x1FFFE), 0xA5A5);
    EXPECT_EQ(phys_read16(is_v30() ? 0x10000 : 0x20000), 0xA5A5);
    EXPECT_NE(phys_read16(is_v30() ? 0x20000 : 0x10000), 0xA5A5);
}

TEST_P(either_processor, an_interrupted_copy_keeps_its_segment_prefix) {
    // With noise, bytes fetched from another segment would not match.
    const byte_vector data = noise_bytes(0x4000);
    phys_write_block(0x30000, data);
    run("interrupted_copy");
    EXPECT_GT(guest::bp, 50);
    EXPECT_TRUE(std::ranges::equal(memory_range(0x38000, data.size()), data));
    EXPECT_EQ(guest::di, 0xC000);
}

TEST_P(either_processor, every_traced_instruction_traps_once_except_a_load_of_ss) {
    run("trace");
    EXPECT_EQ(guest::bx, 10);
    EXPECT_EQ(guest::bp, 3);
    EXPECT_EQ(guest::si, 0);
}

TEST_P(either_processor, loadall_and_protected_mode_reach_extended_memory) {
    run("extended_memory");
    EXPECT_EQ(text_of_bytes(byte_view(extmem.block).subspan(0x20000, 4)), "LAPM");
}

TEST_P(either_processor, frames_end_in_a_segment_full_of_one_instruction) {
    const byte_vector instructions[] = {{0xFB}, {0x17}, {0xD6}, {0x8E, 0xD0}, {0x26, 0xFB}, {0xF0}};
    ioport_out8(0x02, 0xFF);
    // The lengths 1 and 2 both divide 0x10000, so execution circles the segment without meeting a
    // different instruction. If each one put off the end of the slice, the slice would never end;
    // two frames must take less than 50 ms of guest time.
    for (const byte_vector& instruction : instructions) {
        byte_vector segment;
        while (segment.size() < 0x10000)
            segment.insert(segment.end(), instruction.begin(), instruction.end());
        load_code(segment);
        const uint32_t start = cpu_clock_now();
        run_frames(2);
        EXPECT_LT(cpu_clock_now() - start, pccore_config.cpu_clock_hz / 20);
        EXPECT_EQ(guest::cs, guest_segment);
    }
}

}  // namespace
