/*
 * Checks port decoding, the two interrupt controllers and the DMA controller, mostly through port
 * accesses. The port tests attach tiny devices to an emptied bus and see which ports reach them.
 * The interrupt tests raise lines and read the vector taken from the guest's instruction pointer.
 * The DMA tests program channel 1 and watch a counting device and its notices.
 */
#include "cpu/cpu.h"
#include "machine/core/dmac.h"
#include "machine/core/pic.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

std::vector<std::pair<uint16_t, uint8_t>> written;

void record_write(uint16_t port, uint8_t value) {
    written.emplace_back(port, value);
}

// Echoing the port shows which port number the device was given.
uint8_t echo_port(uint16_t port) {
    return low_byte(port);
}

struct port_bus : machine_test {
    port_bus() {
        power_on();
        // Drops the devices attached at power-on, so that only those of the test answer.
        ioport_create();
        written.clear();
    }
};

TEST_F(port_bus, devices_answer_on_the_mirrors_they_decode) {
    ioport_attach_in(0x00E2, echo_port);
    // The second handler is null, which leaves the device already at 0x00E2 in place. Bits 10 and
    // 11 of the port must be 0: 0xF3EC answers, 0x04E0 and 0x08E0 do not.
    ioport_attach_in_lowdecode(0xE0, every_second_port, {echo_port, nullptr});
    cbus_attach_sound_ports(0x188, {}, {nullptr, echo_port});
    for (const uint16_t port : {0x00E0, 0x00E2, 0x00E4, 0x01E0, 0xF3EC, 0x018A, 0xF18A}) {
        EXPECT_EQ(ioport_in8(port), low_byte(port)) << std::hex << port;
    }
    for (const uint16_t port : {0x01E2, 0x00E6, 0x04E0, 0x08E0, 0x0188, 0x028A}) {
        EXPECT_EQ(ioport_in8(port), open_bus) << std::hex << port;
    }
}

TEST_F(port_bus, a_word_read_of_an_eight_bit_device_gets_that_devices_high_byte) {
    ioport_attach_in_all(0, 0, {echo_port});
    guest::ah = 0x77;
    // The echo device sits on the next port too. Only 0x0420 shows its value, 0x21; port 0x0020
    // gives 0x08 instead of 0x21, and 0x00D0 gives AH.
    const std::pair<uint16_t, uint16_t> cases[] = {{0x0001, 0x2588}, {0x00D0, 0x77D0}, {0x0130, 0xFF30},
                                                   {0x00A0, 0x00A0}, {0x0020, 0x0820}, {0x0420, 0x2120}};
    for (const auto& [port, word] : cases) EXPECT_EQ(ioport_in16(port), word) << std::hex << port;
}

TEST_F(port_bus, wide_accesses_are_split_charged_and_wrapped) {
    ioport_attach_out_all(0, 0, {record_write});
    const uint32_t start = cpu_clock_now();
    ioport_out32(0xFFFF, 0x44332211);
    ioport_out16(0x0040, 0x6655);
    // The port number wraps from 0xFFFF to 0. The bytes 0x33, 0x44 and 0x66 do not reach the byte
    // handler.
    EXPECT_THAT(written, ElementsAre(Pair(0xFFFF, 0x11), Pair(0x0000, 0x22), Pair(0x0040, 0x55)));
    EXPECT_EQ(cpu_clock_now() - start, 4 * (3 + 1u));
}

// ---- Interrupt controllers

struct interrupts : machine_test {
    // Opens all lines of both controllers. Vector n points to 0000:n, so the instruction pointer
    // names the vector after an interrupt.
    interrupts() {
        power_on();
        ioport_out8(0x02, 0);
        ioport_out8(0x0A, 0);
        for (unsigned vector = 0; vector < 256; ++vector) phys_write32(4 * vector, vector);
    }

    // The vector that the processor takes, or 0.
    static unsigned dispatch() {
        load_code({});
        // Taking an interrupt clears this flag, so it has to be set again for the next call.
        cpu_set_flags(flag_if, true);
        pic_dispatch();
        return guest::ip;
    }
};

TEST_F(interrupts, a_level_in_service_holds_back_those_below_it) {
    pic_raise_irq(5);
    pic_raise_irq(3);
    EXPECT_EQ(dispatch(), 0x0Bu);
    EXPECT_EQ(dispatch(), 0u);
    pic_raise_irq(1);
    EXPECT_EQ(dispatch(), 0x09u);
    // The first byte ends level 1, the highest in service; the second selects the in-service
    // register for reading.
    out_bytes(0x00, {0x20, 0x0B});
    EXPECT_EQ(ioport_in8(0x00), 1 << 3);
    ioport_out8(0x00, 0x68);  // special mask mode
    EXPECT_EQ(dispatch(), 0x0Du);
}

TEST_F(interrupts, the_slave_goes_through_line_seven_and_priorities_rotate) {
    pic_raise_irq(12);
    pic_raise_irq(3);
    ioport_out8(0x00, 0xC4);  // level 4 lowest
    ioport_out8(0x02, 0x88);
    EXPECT_EQ(dispatch(), 0u);
    ioport_out8(0x02, 0x00);
    EXPECT_EQ(dispatch(), 0x14u);
    EXPECT_EQ(pic.master.isr, 0x80);
    EXPECT_EQ(pic.slave.isr, 0x10);
}

TEST_F(interrupts, icw1_says_how_many_words_follow) {
    ioport_out8(0x00, 0x12);
    out_bytes(0x02, {0x40, 0x80, 0xF7});
    EXPECT_EQ(ioport_in8(0x02), 0xF7);
    pic_raise_irq(3);
    EXPECT_EQ(dispatch(), 0x43u);
}

// ---- DMA

struct dma : machine_test {
    // Static, so that the callbacks in `program` reach it without a capture.
    static inline unsigned served;
    static inline std::vector<dma_notice> notices;

    // Sets channel 1 up at 23456h, with a device that counts.
    void program(uint8_t mode, uint16_t count) {
        power_on();
        served = 0;
        notices.clear();
        dmac.channel[1].procs = {[](uint8_t) {}, [] { return low_byte(++served); },
                                 [](dma_notice notice) { return notices.push_back(notice), true; }};
        // Resets the byte order, so that the next address byte counts as the low one.
        ioport_out8(0x19, 0);
        ioport_out8(0x17, mode | 1);
        out_bytes(0x05, {0x56, 0x34});
        ioport_out8(0x21, 0x02);
        out_bytes(0x07, {low_byte(count), high_byte(count)});
        ioport_out8(0x15, 1);
    }
};

TEST_F(dma, a_count_of_3ffh_moves_1024_bytes_once_the_device_is_ready) {
    program(dma_mode_to_memory, 0x3FF);
    EXPECT_EQ(dmac.running, 0);
    dmac.channel[1].ready = 1;
    dmac_service_channels();
    while (dmac.running) dmac_transfer_step();
    ioport_out8(0x1F, 0x0F);

    // The register holds the count less one. The address ends at 0x3456 + 0x400 = 0x3856.
    EXPECT_EQ(served, 1024u);
    EXPECT_EQ(phys_read16(0x23456), 0x0201);
    EXPECT_EQ(ioport_in8(0x11), 0x02);
    EXPECT_EQ(ioport_in8(0x05), 0x56);
    EXPECT_EQ(ioport_in8(0x05), 0x38);
    EXPECT_THAT(notices, ElementsAre(dma_notice::start, dma_notice::terminal_count, dma_notice::stop));
}

TEST_F(dma, a_device_can_fetch_for_itself_downwards) {
    program(dma_mode_from_memory | dma_mode_decrement, 2);
    // Puts 1 at 0x23456 and 2 just below it, so a downward fetch yields 1, 2.
    phys_write16(0x23455, 0x0102);
    byte_vector bytes(3);
    EXPECT_EQ(dmac_fetch_block(1, bytes), 2u);
    EXPECT_EQ(dmac_fetch_block(1, bytes), 0u);
    EXPECT_THAT(bytes, ElementsAre(1, 2, 0));
    EXPECT_THAT(notices, ElementsAre(dma_notice::terminal_count));
}

}  // namespace
