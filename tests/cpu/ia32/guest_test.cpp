// Whole programs: protected mode, paging, gates and tasks, and code that tries to stop time.
#include "cpu/cpu.h"
#include "cpu/ia32/panic.h"
#include "tests/harness/machine_test.h"

namespace {

class self_checking : public machine_test, public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(ia32, self_checking,
                         testing::Values("big_real_mode", "segments", "paging", "monitor", "call_gate",
                                         "tasks", "bad_interrupt", "single_step"),
                         [](const auto& test) { return test.param; });

TEST_P(self_checking, program_finds_nothing_wrong) {
    bool finished = false;
    try {
        finished = run_guest(std::string("ia32/") + GetParam());
    } catch (const host_aborted&) {
        FAIL() << host.message_boxes.back();
    }
    EXPECT_TRUE(finished) << "Look EIP up in the listing of `nasm -l`:\n" << ia32_core::ia32_reg_dump();
}

using ia32_guest = machine_test;

TEST_F(ia32_guest, frames_finish_in_a_segment_full_of_free_or_joined_instructions) {
    const byte_vector patterns[] = {
        {0x90},                    // nop
        {0xFB},                    // sti
        {0x8E, 0xD0},              // mov ss, ax
        {0xD8, 0xC0},              // fadd st0
        {0xC4, 0x07},              // les ax, [bx]
        {0x0F, 0xA2},              // cpuid
        {0x66, 0x0F, 0xB1, 0xC8},  // cmpxchg eax, ecx
    };
    for (const byte_vector& pattern : patterns) {
        SCOPED_TRACE(testing::PrintToString(pattern));
        power_on();
        ioport_out8(0x02, 0xFF);  // no device interrupts
        byte_vector segment;
        while (segment.size() < 0x10000) append_bytes(segment, pattern);
        load_code(segment);
        run_frames(2);
        EXPECT_EQ(guest::cs, guest_segment);
    }
}

// The handler of #UD is the undefined opcode itself, and no instruction ever completes.
TEST_F(ia32_guest, frames_finish_under_endless_faults) {
    power_on();
    load_code(byte_vector{0x0F, 0xFF});
    cpu_set_real_segment(seg_ss, 0x3000);
    phys_write32(6 * 4, make_dword(0, guest_segment));
    run_frames(2);
    EXPECT_EQ(guest::ip, 0);
}

TEST_F(ia32_guest, frames_finish_under_endless_protected_returns) {
    power_on();
    load_guest("ia32/endless_return");
    run_frames(1);
    EXPECT_TRUE(cpu_in_protected_mode());
    EXPECT_EQ(guest::ax, 0x600D);
}

}  // namespace
