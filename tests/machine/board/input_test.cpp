/*
 * Feeds key codes and mouse motion in from the host side and checks what a guest reads from the
 * ports. host_keys() queues codes, with bit 7 marking a release, and received() drains the
 * resulting bytes as emulated time passes. Mouse motion is sampled once a frame by
 * mouse_frame_sample() and then builds up in counters as clocks go by.
 */
#include "machine/board/input/keystat.h"
#include "machine/board/input/mouse.h"
#include "machine/core/pic.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;

constexpr int32_t frame_clocks = 174224;

struct input : machine_test {
    static void host_keys(std::initializer_list<uint8_t> codes) {
        for (const uint8_t code : codes) keystat_host_key(code);
    }

    // What an interrupt handler would read from the keyboard.
    static byte_vector received() {
        byte_vector bytes;
        // Time passes before each look at the interrupt request, and the first interval without
        // one ends the loop. Reading port 41h takes the byte.
        while (pass_clocks(pccore_config.cpu_clock_hz / 1920), bit_is_set(pic.master.irr, irq_keyboard)) {
            EXPECT_EQ(ioport_in8(0x43) & 0x87, 0x87);
            bytes.push_back(ioport_in8(0x41));
        }
        return bytes;
    }

    static int8_t mouse_counter(uint8_t axis) {
        // The counter is read in two nibbles, low then high, chosen by the value written to 7FDDh.
        // For example, -50 is CEh and arrives as Eh, then Ch; the cast drops the extra upper bits
        // and restores the sign.
        ioport_out8(0x7FDD, 0x90 | axis);
        const uint8_t low = ioport_in8(0x7FD9) & 0x0F;
        ioport_out8(0x7FDD, 0xB0 | axis);
        return static_cast<int8_t>(ioport_in8(0x7FD9) << 4 | low);
    }
};

TEST_F(input, keys_repeat_except_function_keys_and_lock_keys_toggle) {
    power_on();
    host_keys({0x1D, 0x1D, 0x9D, 0x62, 0x62, 0xE2});
    // A repeated 1Dh is sent as a release and a new press, while the repeat of function key 62h is
    // swallowed.
    EXPECT_THAT(received(), ElementsAre(0x1D, 0x9D, 0x1D, 0x9D, 0x62, 0xE2));

    host_keys({0x71, 0xF1});
    EXPECT_EQ(host.key_lamps, lamp_caps);
    machine_config.locked_keys = lock_shift;
    host_keys({0x71, 0xF1, 0x7D, 0xFD, 0x78, 0xF8});
    // The lock key alternates: its first press and release yield only 71h, the second pair only
    // F1h.
    EXPECT_THAT(received(), ElementsAre(0x71, 0xF1, 0x70));
}

TEST_F(input, key_txt_remaps_keys) {
    folder.write("key.txt", "COPY=STOP\n  a = x nothing y z c\n[=]\t\nunknown=A\nuserkey1 = CTRL end\n");
    power_on();
    host_keys({0x61, 0xE1, 0x4D, 0x1D});
    // The key a sends x, y and z; the unknown name is skipped and the fourth key, c, is dropped.
    // 4Dh, whose line names no key, sends nothing.
    EXPECT_THAT(received(), ElementsAre(0x60, 0xE0, 0x2A, 0x15, 0x29));

    // Z is taken over by its own key, so that letting go of A leaves it down.
    host_keys({0x29, 0x9D, host_key_user1});
    EXPECT_THAT(received(), ElementsAre(0xA9, 0x29, 0xAA, 0x95, 0x74, 0x3F));
    keystat_release_joystick_keys();
    keystat_drop_key(host_key_user1);
    EXPECT_THAT(received(), ElementsAre(0xA9, 0xF4, 0xBF));
}

TEST_F(input, the_keyboard_answers_commands_ahead_of_keys) {
    power_on();
    host_keys({0x1D});
    out_bytes(0x43, {0x3A, 0x37});  // the reset sends held keys again
    ioport_out8(0x41, 0x9F);
    EXPECT_THAT(received(), ElementsAre(0xFA, 0xA0, 0x80, 0x1D));

    out_bytes(0x41, {0x9D, 0x78, 0x9D, 0x60});
    EXPECT_THAT(received(), ElementsAre(0xFA, 0x78));
    EXPECT_EQ(host.key_lamps, lamp_kana);

    out_bytes(0x41, {0x95, 0x03});
    host_keys({0x7D});
    EXPECT_EQ(received(), (is_pc9821 ? byte_vector{0xFA, 0x7D} : byte_vector{0xFC, 0x70}));
}

TEST_F(input, a_full_key_queue_is_an_overrun) {
    power_on();
    // 65 presses and releases make 130 codes, two more than the queue holds. Bit 4 of the status
    // read below, 95h, is the overrun flag.
    for (int i = 0; i < 65; ++i) host_keys({0x1D, 0x9D});
    EXPECT_EQ(ioport_in8(0x43), 0x95);
    EXPECT_EQ(received().size(), 128u);
}

TEST_F(input, mouse_motion_is_spread_over_the_frame_and_clamped) {
    power_on();
    host.mouse = {.dx = 300, .dy = -100, .buttons = mouse_right_up};
    mouse_frame_sample();
    // Half a frame brings 150 steps across, clamped to 127, and -50 down. The write with bit 7
    // clear starts each half from zero.
    for (int half = 0; half < 2; ++half) {
        ioport_out8(0x7FDD, 0x10);
        pass_clocks(frame_clocks / 2);
        EXPECT_EQ(mouse_counter(0x00), 127);
        EXPECT_EQ(mouse_counter(0x40), -50);
    }
    EXPECT_EQ(ioport_in8(0x7FD9) & 0xF0, 0x60);
}

TEST_F(input, keys_can_move_the_mouse_whose_interrupt_runs_at_the_chosen_rate) {
    machine_config.key_joystick = key_joystick_mode::mouse;
    power_on();
    host_keys({0x3B});
    ioport_out8(0xBFDB, 1);
    ioport_out8(0x7FDF, 0x0E);
    ioport_out8(0x7FDF, 0x08);
    int requests = 0;
    for (int frame = 0; frame < 6; ++frame) {
        mouse_frame_sample();
        for (int step = 0; step < 4; ++step) {
            pass_clocks(frame_clocks / 4);
            requests += bit_is_set(pic.slave.irr, irq_mouse - 8);
            // Without clearing, one request would be counted again at every later step.
            pic_clear_irq(irq_mouse);
        }
    }
    EXPECT_EQ(requests, 7);  // at once, then 60 a second
    // The step grows while the key is held, from 1 to 2 at the fifth frame.
    EXPECT_EQ(mouse_counter(0x00), -(1 + 1 + 1 + 1 + 2 + 2));
    EXPECT_THAT(received(), ElementsAre());
}

}  // namespace
