/*
 * Runs the built-in serial port and the expansion board's channels against scripted host ports. A
 * test programs the mode, command and timer divisor, puts bytes in to_guest and lets exactly
 * enough clocks pass for each character, reading by interrupt or by polling. Bytes the guest sends
 * collect in from_guest, and open_count tells whether a port is still held.
 */
#include "machine/board/serial/rs232c.h"
#include "machine/core/pic.h"
#include "machine/system/pccore.h"
#include "machine/system/statefile.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;

struct serial : machine_test {
    // Reads a byte at each interrupt, one character time apart.
    static byte_vector receive(size_t count, int32_t character_clocks, unsigned irq, uint16_t data_port) {
        byte_vector bytes;
        while (count-- > 0) {
            pass_clocks(character_clocks);
            // A character time without an interrupt adds nothing, so a lost byte shows up as a
            // short result instead of a hang.
            if (bit_is_set(pic.master.irr, irq)) bytes.push_back(ioport_in8(data_port));
            pic_clear_irq(irq);
        }
        return bytes;
    }

    void save_and_load() {
        ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
        ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    }

    const byte_vector sent = noise_bytes(100);
};

TEST_F(serial, the_mode_word_sets_the_character_time) {
    power_on();
    // The low two bits of the mode select 16, 64 or 1 clocks a bit: 144 is 9 * 16, 640 is 10 * 64
    // and 6 is 6 * 1. With both bits zero, 4Ch gives 160.
    for (const auto& [mode, factor] :
         {std::pair<uint8_t, uint32_t>{0x4E, 144}, {0x7F, 640}, {0x81, 6}, {0x4C, 160}}) {
        // The zeros and 40h reset the chip from whatever state it is in, so that the next byte is
        // taken as the mode.
        out_bytes(0x32, {0x00, 0x00, 0x00, 0x40, mode, 0x37, 0x10});
        EXPECT_EQ(rs232c.clock_factor, factor);
        EXPECT_EQ(ioport_in8(0x35) & 7, 7);
    }
}

TEST_F(serial, every_byte_arrives_also_after_a_state_load) {
    power_on();
    out_bytes(0x32, {0x00, 0x00, 0x00, 0x40, 0x4E, 0x01});
    ioport_out8(0x77, 0xB6);
    out_bytes(0x75, {16, 0});
    for (int round = 0; round < 2; ++round) {
        host.port(port_slot::com1).to_guest.assign(sent.begin(), sent.end());
        // One character lasts 4 CPU clocks per timer clock, times the divisor 16, times the factor
        // 144. The extra turn checks that no byte arrives twice, and the second round that the
        // line still works after the load.
        EXPECT_EQ(receive(sent.size() + 1, 4 * 16 * 144, irq_rs232c, 0x30), sent);
        save_and_load();
    }
}

TEST_F(serial, a_guest_that_polls_sees_each_byte_once) {
    power_on();
    out_bytes(0x32, {0x00, 0x00, 0x00, 0x40, 0x4E, 0x04});
    ioport_out8(0x77, 0xB6);
    out_bytes(0x75, {16, 0});
    host.port(port_slot::com1).to_guest.assign(sent.begin(), sent.end());
    byte_vector received;
    for (size_t poll = 0; poll < 5 * sent.size(); ++poll) {
        // A quarter of a character time, so 500 polls cover 125 characters. Most polls must find
        // the receiver empty.
        pass_clocks(16 * 144);
        if (ioport_in8(0x32) & uart_receiver_ready) received.push_back(ioport_in8(0x30));
    }
    EXPECT_EQ(received, sent);
}

TEST_F(serial, the_first_write_opens_the_port_and_a_reset_or_shutdown_closes_it) {
    power_on();
    ioport_out8(0x30, 'a');
    ioport_out8(0x40, 'p');
    EXPECT_EQ(pic.master.irr, 0);
    // Enables the transmitter interrupt, which is why b raises a request and a did not.
    ioport_out8(0x37, 0x05);
    ioport_out8(0x30, 'b');
    EXPECT_EQ(pic.master.irr, 1 << irq_rs232c);
    EXPECT_THAT(host.port(port_slot::com1).from_guest, ElementsAre('a', 'b'));
    EXPECT_THAT(host.port(port_slot::printer).from_guest, ElementsAre('p'));

    EXPECT_EQ(ioport_in8(0x32), 0x85);
    host.port(port_slot::com1).status = comm_status_unconnected;
    // Bit 7 of the status follows the host connection.
    EXPECT_EQ(ioport_in8(0x32), 0x05);
    power_on();
    for (const scripted_port& port : host.ports) EXPECT_EQ(port.open_count, 0);

    ioport_out8(0x30, 'c');
    ioport_out8(0x40, 'q');
    pccore_shutdown();
    for (const scripted_port& port : host.ports) EXPECT_EQ(port.open_count, 0);
}

TEST_F(serial, the_expansion_boards_channels_follow_its_switches) {
    const struct {
        port_slot slot;
        uint16_t line_port, data_port;
        int32_t baud;
        unsigned irq, select;
    } channels[] = {{port_slot::com2, 0xB0, 0xB1, 9600, 3, 0}, {port_slot::com3, 0xB2, 0xB9, 2400, 6, 2}};
    power_on();
    EXPECT_EQ(ioport_in8(0xB0), open_bus);

    machine_config.pc9861_e = true;
    for (const auto& channel : channels) {
        power_on();
        ioport_out8(channel.line_port, uart_receive_interrupt);
        EXPECT_EQ(ioport_in8(channel.line_port), channel.select);
        save_and_load();
        host.port(channel.slot).to_guest.assign(sent.begin(), sent.end());
        // Ten bits a character at 9,830,400 clocks a second: 10240 clocks at 9600 baud and 40960
        // at 2400.
        EXPECT_EQ(receive(sent.size(), 98'304'000 / channel.baud, channel.irq, channel.data_port), sent);
    }
}

}  // namespace
