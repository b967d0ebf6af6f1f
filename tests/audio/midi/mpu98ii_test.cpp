/*
 * Drives the emulated MIDI board as a guest program would: command() and answer() write to its
 * ports, received() reads its messages, and sent() takes what reached the cable. While tracks
 * play, the board asks for data with F0h plus the track number, or with F9h for the conductor, and
 * the answer is a time in ticks followed by an event. pass_clocks moves the ticks on. The last
 * tests work on the board's global record directly.
 */
#include "audio/midi/mpu98ii.h"

#include "machine/core/pic.h"
#include "machine/system/statefile.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct mpu : machine_test {
    static constexpr uint16_t data_port = 0xE0D0;
    static constexpr uint16_t command_port = 0xE0D2;
    static constexpr uint8_t busy = 0x40;
    static constexpr uint8_t empty = 0x80;
    // The board starts at 200 ticks a second of a 9,830,400 Hz clock; halving the tempo doubles
    // this length.
    static constexpr int32_t tick = 9830400 / 200;

    mpu() { power_on(); }

    static bool interrupts() { return bit_is_set(pic.master.irr, 6); }

    static byte_vector received() {
        byte_vector bytes;
        while (!(ioport_in8(command_port) & empty)) bytes.push_back(ioport_in8(data_port));
        return bytes;
    }

    // Reads the FEh that acknowledges the command before any data goes out; left in the queue, it
    // would turn up in the next received().
    static void command(uint8_t code, std::initializer_list<uint8_t> data = {}) {
        ioport_out8(command_port, code);
        EXPECT_EQ(ioport_in8(data_port), 0xFE);
        answer(data);
    }

    static void answer(std::initializer_list<uint8_t> bytes) { out_bytes(data_port, bytes); }

    // The ticks until the board has something to say.
    static int ticks_to_message(int32_t tick_clocks = tick) {
        int ticks = 0;
        // A result of 1000 means that no message came.
        for (; !interrupts() && ticks < 1000; ++ticks) pass_clocks(tick_clocks);
        return ticks;
    }

    byte_vector sent() { return std::exchange(cable.from_guest, {}); }

    scripted_port& cable = host.port(port_slot::mpu98);
};

TEST_F(mpu, answers_at_the_ports_and_line_of_its_switches) {
    machine_config.optMPU98 = 0x0F;
    power_on();
    EXPECT_EQ(ioport_in8(command_port), open_bus);
    ioport_out8(0xC0D2, 0xAC);
    // Once FEh is read, the next byte raises a request of its own. The third read finds nothing
    // new and gets the last byte again.
    for (const auto& [byte, more] : {std::pair{0xFE, true}, {0x01, false}, {0x01, false}}) {
        EXPECT_EQ(ioport_in8(0xC0D0), byte);
        EXPECT_EQ(bit_is_set(pic.slave.irr, 12 - 8), more);
    }

    cable.connect = [] { return &comm_port_null; };
    power_on();
    ioport_out8(0xC0D2, 0xFF);
    EXPECT_EQ(ioport_in8(0xC0D2), open_bus) << "with nothing connected there is no board";
}

TEST_F(mpu, uart_mode_passes_bytes_at_the_speed_of_the_cable) {
    command(0xE0, {150});
    command(0x3F);
    EXPECT_EQ(sent().size(), 16 * 3u);
    pass_clocks(tick);

    ioport_out8(command_port, 0xAC);
    pass_clocks(tick);
    answer({0x90});
    EXPECT_THAT(sent(), ElementsAre(0x90));
    // Ten bits at 31,250 a second take 320 microseconds, or 3146 clocks, so the byte is still on
    // its way after 3100 and gone 50 clocks later.
    pass_clocks(3100);
    EXPECT_EQ(ioport_in8(command_port), empty | busy);
    pass_clocks(50);
    EXPECT_EQ(ioport_in8(command_port), empty);

    const byte_vector input = noise_bytes(200);
    cable.to_guest.assign(input.begin(), input.end());
    byte_vector read;
    // The queue holds 128 bytes, so the remaining 72 have to wait for the second call.
    for (const size_t expected : {128, 200}) {
        mpu98ii_midi_in();
        EXPECT_TRUE(interrupts());
        append_bytes(read, received());
        EXPECT_EQ(read.size(), expected);
    }
    EXPECT_EQ(read, input);

    ioport_out8(command_port, 0xFF);
    EXPECT_FALSE(interrupts());
    ioport_out8(command_port, 0xAF);
    EXPECT_THAT(received(), ElementsAre(0xFE, 0xFE, 150));
}

TEST_F(mpu, sends_messages_on_command) {
    for (int round = 0; round < 600; ++round) command(0xD0, {0x3C, 0x40, 0x3C});
    EXPECT_THAT(sent(), IsEmpty()) << "data bytes without a status";
    command(0xD0, {0x91, 0x3C, 0x40, 0x55});
    command(0xD3, {0x3E, 0x41});
    command(0xD0, {0xC2, 0x05});
    command(0xDF, {0xF2, 0x01, 0x02});
    command(0xDF, {0xF0, 0x7E, 0xF7});
    // The D3h message borrows the status 91h from the D0h message before it. The surplus 55h and
    // the whole F2h message are dropped.
    EXPECT_THAT(sent(), ElementsAre(0x91, 0x3C, 0x40, 0x91, 0x3E, 0x41, 0xC2, 0x05, 0xF0, 0x7E, 0xF7));

    command(0xDF, {0xF0});
    for (int count = 0; count < 600; ++count) answer({0x01});
    answer({0xF7});
    // 602 bytes were given, but a message is cut at 512.
    EXPECT_EQ(sent().size(), 512u);
}

TEST_F(mpu, clock_to_host_follows_the_tempo_and_its_interval) {
    command(0xE0, {200});
    command(0xE1, {0x20});
    command(0xC2);
    command(0xE7, {1});
    command(0x95);
    // Tempo 200 scaled by 20h / 40h is 100, and 100 x 48 / 60 gives 80 ticks a second. Four
    // intervals add up to 257 ticks, 65 + 3 x 64, and then the pattern starts again.
    for (const int interval : {65, 64, 64, 64, 65}) {
        EXPECT_EQ(ticks_to_message(9830400 / 80), interval);
        EXPECT_THAT(received(), ElementsAre(0xFD));
    }
    command(0x94);
    EXPECT_EQ(ticks_to_message(), 1000);
}

TEST_F(mpu, tracks_send_their_events_on_time_also_across_a_state_load) {
    command(0xEC, {0b101});
    command(0x0A);
    EXPECT_EQ(ticks_to_message(), 1);
    EXPECT_THAT(received(), ElementsAre(0xF0));
    answer({10, 0x90, 60, 100});
    EXPECT_THAT(received(), ElementsAre(0xF2));
    // F8h is a wait of 240 ticks without an event.
    answer({0xF8});

    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
    power_on();
    ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    EXPECT_EQ(ticks_to_message(), 10);
    EXPECT_THAT(received(), ElementsAre(0xF0));
    answer({0, 64, 90});
    EXPECT_THAT(sent(), ElementsAre(0x90, 60, 100, 0x90, 64, 90));
    EXPECT_THAT(received(), ElementsAre(0xF0));

    pass_clocks(3 * tick);  // a late answer costs no time
    answer({235, 0xFC});
    // Track 2 has waited 10 + 3 of its 240 ticks, which leaves 227. Track 0 counts its 235 from
    // tick 10 and not from the late answer, so it ends at tick 245, 5 after that.
    EXPECT_EQ(ticks_to_message(), 227);
    EXPECT_THAT(received(), ElementsAre(0xF2));
    answer({0xF8});
    EXPECT_EQ(ticks_to_message(), 5);
    EXPECT_THAT(received(), ElementsAre(0xFC));
    EXPECT_THAT(sent(), ElementsAre(0xFC));

    command(0x05);
    EXPECT_EQ(ticks_to_message(), 1000);
}

TEST_F(mpu, the_conductor_goes_first_and_gives_commands) {
    command(0xEC, {1});
    command(0x8F);
    command(0x0A);
    pass_clocks(tick);
    EXPECT_THAT(received(), ElementsAre(0xF9));
    answer({0, 0xE0, 50});
    EXPECT_THAT(received(), ElementsAre(0xF9));
    answer({20, 0xAF});
    // The tempo is reported at once; the 20 ticks are the wait before the conductor's next
    // request.
    EXPECT_THAT(received(), ElementsAre(50, 0xF0));
    answer({0xF8});

    pass_clocks(tick);  // this one was begun at the old tempo
    EXPECT_EQ(ticks_to_message(2 * tick), 19);
    EXPECT_THAT(received(), ElementsAre(0xF9));
    answer({5, 0xFC});
    EXPECT_THAT(received(), ElementsAre(0xFC));
}

TEST_F(mpu, restarting_during_a_request_harms_nothing) {
    for (const bool track_goes_quiet : {true, false}) {
        command(0xFF);
        command(0xEC, {1});
        command(0x0A);
        pass_clocks(tick);
        EXPECT_THAT(received(), ElementsAre(0xF0));
        command(0x0A);
        if (track_goes_quiet) {
            command(0xEC, {0});
            pass_clocks(tick);
            // With the track switched off, the late answer belongs to no request and must not end
            // up in the command parser.
            const mpu_msg_parser before_the_tracks = mpu98ii.command;
            answer({10, 0x90, 60, 100});
            EXPECT_TRUE(std::ranges::equal(bytes_of(mpu98ii.command), bytes_of(before_the_tracks)));
        } else {
            answer({10, 0x90, 60, 100});
            EXPECT_EQ(ticks_to_message(), 10);
        }
    }
}

TEST_F(mpu, any_bytes_leave_a_state_that_can_be_saved) {
    constexpr uint8_t lively[] = {0x0A, 0x0A, 0x8F, 0xEC, 0xD0, 0xDF, 0xB8, 0x95};
    const byte_vector noise = noise_bytes(60000);
    for (size_t i = 0; i < noise.size(); i += 2) {
        const uint8_t value = noise[i + 1];
        switch (noise[i] % 16) {
        // 3Fh would switch to UART mode, where the rest of the noise would pass to the cable
        // instead of working the tracks, so a reset takes its place.
        case 0: ioport_out8(command_port, value == 0x3F ? 0xFF : value); break;
        case 1: ioport_out8(command_port, lively[value % 8]); break;
        case 2: pass_clocks(tick); break;
        case 3: received(); break;
        default: answer({noise[i] & 0x10 ? value : uint8_t{0}});
        }
        ASSERT_TRUE(mpu98ii_state_is_valid()) << i;
    }
}

TEST_F(mpu, a_damaged_record_is_not_loaded) {
    void (*const damages[])() = {
        [] { mpu98ii.irq = 16; },
        [] { mpu98ii.scan = 10; },
        [] { mpu98ii.timebase = 0; },
        [] { mpu98ii.queue_count = 129; },
        [] { mpu98ii.queue_read = 128; },
        [] { mpu98ii.conductor.length = 513; },
        [] { mpu98ii.tracks[7].count = 5; },
    };
    for (const auto& damage : damages) {
        // Saving accepts the damaged record, so the refusal has to come from the load. The queue
        // values lie just outside its 128 bytes.
        damage();
        ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
        EXPECT_EQ(statefile_load(folder.path("state")), statefile_failed) << &damage - damages;
    }
}

}  // namespace
