/*
 * Checks that bytes written to the printer port are heard as levels of 32 per step, so FFh gives
 * 255 x 32 = 8160. The device is connected before power_on, and the recordings come from the
 * machine's mixed output.
 */
#include "audio/lptpcm.h"

#include "tests/harness/machine_test.h"
#include "tests/harness/memory_sound.h"

namespace {

struct printer_pcm : machine_test {
    static constexpr uint16_t data_port = 0x40;

    printer_pcm() {
        host.port(port_slot::printer).connect = lptpcm_create;
        power_on();
    }
};

TEST_F(printer_pcm, a_level_holds_until_the_next_write_or_a_reset) {
    ioport_out8(data_port, 0xFF);
    EXPECT_THAT(record_sound(0.1).right.part(0.01, 0.09).samples, testing::Each(8160));
    power_on();
    EXPECT_TRUE(record_sound(0.1).is_silent());
}

TEST_F(printer_pcm, writes_keep_their_time_however_many_there_are) {
    // 2000 writes without the frame loop's help; the level changes at every tenth.
    constexpr int clocks_per_write = 98;  // 100,310 a second
    // The write itself takes these 4 clocks, so only 94 more are passed.
    constexpr int io_wait = 4;
    const recording heard = record_while([] {
        for (int write = 0; write < 2000; ++write) {
            ioport_out8(data_port, write / 10 % 2 ? 200 : 100);
            pass_clocks(clocks_per_write - io_wait);
        }
    });
    // Twenty writes make one period: 100,310 / 20 = 5015 Hz.
    EXPECT_NEAR(heard.left.pitch(), 5015, 30);
    EXPECT_EQ(heard.left.peak(), 6400);
}

}  // namespace
