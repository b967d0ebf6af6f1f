/*
 * Checks the timing side of the display: frame lengths worked out from the sync parameters, the
 * retrace interrupt, the command FIFO, the mode switches at port 6Ah and the shortcut for guests
 * that poll the retrace. Each test sets up the machine first, with any configuration or DIP switch
 * put in before start(), then drives it by ports or guest code and compares the global state.
 */
#include "cpu/cpu.h"
#include "display/hardware/gdc/retrace_poll.h"
#include "machine/core/pic.h"
#include "machine/system/pccore.h"
#include "tests/display/display_test.h"

namespace {

using gdc_pair = display_test;

TEST_F(gdc_pair, the_frame_takes_its_time_from_the_sync_parameters_and_the_monitor) {
    const auto timing = [] {
        return std::array{gdc.line_rate, gdc.frame_rate_x10, gdc.display_clocks, gdc.retrace_clocks};
    };
    start();
    EXPECT_THAT(timing(), testing::ElementsAre(24826, 564, 158000, 16224));
    run_frames(10);
    // A frame is the display and the retrace clocks together: 158000 + 16224 = 174224.
    EXPECT_EQ(cpu_clocks_done, 10 * 174224u);

    // 145 characters a line are more than the monitor follows: 112, of which 61 are displayed. A frame that
    // is not drawn takes the change up too.
    gdc_command(master_port, 0x0F, {0x10, 0x4E, 0x07, 0x25, 46, 0x07, 0x90, 0x65});
    pccore_run_frame(false);
    EXPECT_EQ(gdc.line_rate, 2631575u / 112);
    EXPECT_EQ(gdc.line_display_clocks, gdc.line_clocks * 61 / 112);

    dip::standard_display.set_off(true);
    start();
    EXPECT_THAT(timing(), testing::ElementsAre(15980, 614, 123000, 36940));
}

TEST_F(gdc_pair, a_guest_that_asks_again_gets_one_interrupt_a_frame) {
    power_on();
    load_guest("display/count_retraces");
    run_frames(564);
    EXPECT_EQ(guest::si, 564);
}

TEST_F(gdc_pair, an_interrupt_that_is_not_taken_waits_for_the_next_retrace) {
    start();
    // This write arms the interrupt. After the frame the request is gone from irr, but the arming
    // stays for the next retrace.
    ioport_out8(0x64, 0);
    run_frames(1);
    EXPECT_FALSE(bit_is_set(pic.master.irr, irq_retrace));
    EXPECT_TRUE(gdc.vsync_irq_armed);
}

TEST_F(gdc_pair, the_fifo_holds_32_entries_and_the_cursor_reads_back) {
    constexpr uint8_t fifo_status = 0x07;
    start();
    out_bytes(0x62, {0x49});
    out_bytes(0x60, {0x34, 0x12, 0xFE});
    EXPECT_EQ(gdc.master.params[gdc_param::csrw], 0) << "parameters wait for a command or a status read";
    // The cursor command and its three parameters are still queued, so only 28 of these fit. The
    // rest are lost, and so is the command after them.
    for (int i = 0; i < 40; ++i) ioport_out8(0x60, 0x55);
    ioport_out8(0x62, 0xE0);
    EXPECT_EQ(ioport_in8(0x60) & fifo_status, 0x04) << "the command found the FIFO full";

    ioport_out8(0x62, 0xE0);
    EXPECT_EQ(ioport_in8(0x60) & fifo_status, 0x05);
    for (const uint8_t expected : {0x34, 0x12, 0x02, 0x00, 0x00, 0xFF}) EXPECT_EQ(ioport_in8(0x62), expected);
}

TEST_F(gdc_pair, mode_switches_need_their_hardware_and_their_permit) {
    machine_config.color16b = false;
    start();
    out_bytes(0x6A, {0x21, 0x05, 0x04});
    EXPECT_EQ(vramctl.vram_mode, 0u);

    // 0x07 is the permit: writes before it leave the mode at 0, and those after it count only
    // where the hardware is there.
    out_bytes(0x6A, {0x07, 0x01, 0x05, 0x21});
    EXPECT_EQ(ioport_in8(0x6A), 0x0D);
    EXPECT_EQ(vramctl.vram_mode, is_pc9821 ? vram_plane_e | vram_egc | vram_256_colours : 0);
    for (const auto& [index, on_pc9821] : {std::pair{0, 0xFF}, {10, 1}, {11, 1}, {13, 0}}) {
        ioport_out8(0x9A0, index);
        EXPECT_EQ(ioport_in8(0x9A0), is_pc9821 ? on_pc9821 : 0xFF);
    }
}

TEST_F(gdc_pair, only_a_loop_that_will_go_round_again_gives_up_the_slice) {
    // The bytes follow a two-byte IN. In the first case TEST and JZ take four bytes and 0xFA jumps
    // back six, which lands on the IN; with the retrace bit clear the loop goes round again.
    const struct {
        byte_vector after_in;
        bool in_retrace;
        bool skipped;
    } cases[] = {
        {{0xA8, 0x20, 0x74, 0xFA}, false, true},
        {{0xA8, 0x20, 0x74, 0xFA}, true, false},
        {{0xEB, 0x00, 0xE6, 0x5F, 0x24, 0x20, 0x75, 0xF6}, true, true},
        {{0xEB, 0x00, 0xA8, 0x20, 0x74, 0xFA}, false, false},  // not back to the IN
        {{0xA8, 0x40, 0x74, 0xFA}, false, false},              // the horizontal bit
    };
    start();
    for (const auto& each : cases) {
        load_code(each.after_in);
        gdc.vsync_status = bits_if(each.in_retrace, gdc_status_retrace);
        cpu_clocks_left = 1000;
        skip_retrace_poll(guest_address);
        EXPECT_EQ(cpu_clocks_left, each.skipped ? -1 : 1000);
    }
}

}  // namespace
