/*
 * Fits the boards with an FM chip and checks them from the guest's side: the pitch heard, the
 * bytes read back, the interrupt raised and the ROM seen in memory. Switches go into
 * machine_config before the board is fitted, since fitting is what applies them. Several tests
 * then save and load the state in the middle of a sound or a timer run, so that what follows
 * depends on the restored chip. Expected times are in guest clocks, worked out from a chip clock
 * of 4 MHz.
 */
#include "audio/boards/soundboard.h"
#include "audio/boards/soundrom.h"
#include "tests/audio/sound_test.h"

namespace {

using opn_boards = sound_test;
using enum soundboard_type;

// One row for each chip, so a board with two chips has two rows with different bases. In
// extension_port, 0xFF is what port 0xA460 reads where no board answers.
constexpr struct fitted_chip {
    soundboard_type board;
    uint16_t base;
    unsigned fm_channels;
    bool has_psg;
    uint8_t identity;  // of an OPN: the last byte written, which is the register's number
    uint8_t extension_port;
} fitted_chips[] = {
    {pc9801_26, 0x188, 3, true, 0xFF, 0xFF},    {pc9801_86, 0x188, 6, true, 0x01, 0x41},
    {pc9801_26_86, 0x088, 3, true, 0xFF, 0x41}, {pc9801_26_86, 0x188, 6, true, 0x01, 0x41},
    {pc9801_118, 0x188, 6, true, 0x01, 0x81},   {chibi_oto, 0x188, 6, true, 0x01, 0x41},
    {speak, 0x188, 6, true, 0x01, 0xFF},        {spark, 0x188, 6, true, 0x01, 0xFF},
    {spark, 0x588, 6, false, 0x00, 0xFF},
};

TEST_F(opn_boards, every_voice_of_every_chip_sounds_and_is_held_across_a_state_load) {
    for (const fitted_chip& each : fitted_chips) {
        const opn_driver chip{each.base};
        // has_psg adds 0 or 1, so the PSG, where there is one, is the last voice.
        for (unsigned voice = 0; voice < each.fm_channels + each.has_psg; ++voice) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << unsigned(each.board) << ' ' << each.base << ' ' << voice);
            fit(each.board);
            // Channels 3 to 5 of the 86 are silent without the extension.
            extension(true);
            const bool is_fm = voice < each.fm_channels;
            is_fm ? chip.play_fm(voice) : chip.play_psg();
            EXPECT_NEAR(listen().left.pitch(), is_fm ? fm_a_hz : psg_a_hz, 0.2);
            // The last two voices go on to the state load. With six FM channels and a PSG these
            // are voices 5 and 6, one of each kind.
            if (voice + 2 < each.fm_channels + each.has_psg) continue;
            save_and_load();
            EXPECT_NEAR(listen().right.pitch(), is_fm ? fm_a_hz : psg_a_hz, 0.2);
        }
        EXPECT_EQ(ioport_in8(each.base), 0x00);
        EXPECT_EQ(chip.read(0xFF), each.identity);
        // The PSG was played last and left its tone period in registers 0 and 1: 284 is 0x11C, so
        // register 0 reads 0x1C.
        EXPECT_EQ(chip.read(0x00), each.has_psg ? low_byte(284) : 0xFF);
        EXPECT_EQ(ioport_in8(0xA460), each.extension_port);
    }
}

TEST_F(opn_boards, an_unknown_type_is_no_board) {
    fit(soundboard_type{0x03});
    EXPECT_EQ(soundboard_fitted, none);
    EXPECT_EQ(ioport_in8(0x188), 0xFF);
}

TEST_F(opn_boards, the_extended_ports_of_the_86_come_with_its_extension) {
    power_on();
    // This write comes too early and must be lost, which the 0x00 read from the same register
    // shows once the extension is on.
    opn.write(0x10F, 0x55);
    EXPECT_EQ(ioport_in8(0x18C), 0xFF);
    extension(true);
    EXPECT_EQ(opn.read(0x10F), 0x00);
    opn.write(0x110, 0x00);
    EXPECT_EQ(ioport_in8(0x18C), 0x08);

    // If the data port did not compare banks, 0x77 would land in register 0x00.
    ioport_out8(0x18C, 0x00);  // and a data port ignores an address in the other bank
    ioport_out8(0x18A, 0x77);
    EXPECT_EQ(opn.read(0x00), 0x00);
}

TEST_F(opn_boards, the_switches_choose_ports_interrupt_and_sides) {
    // The top two bits of port_a follow the interrupt: 00 for IRQ 3, 10 for IRQ 10 and 01 for IRQ
    // 13.
    const struct {
        soundboard_type board;
        uint8_t switches;
        uint16_t base;
        unsigned irq;
        uint8_t port_a;
        bool swapped;
    } cases[] = {{pc9801_26, 0x01, 0x088, 3, 0x3F, false},
                 {pc9801_26, 0x91, 0x188, 10, 0xBF, false},
                 {pc9801_86, 0x7A, 0x288, 13, 0x7F, false},
                 {pc9801_86, 0x77, 0x188, 10, 0xBF, false},
                 {speak, 0x41, 0x088, 13, 0x7F, true}};
    for (const auto& each : cases) {
        machine_config.opt26BRD = machine_config.opt86BRD = machine_config.optSPBRD = each.switches;
        fit(each.board);
        // With the switches changed after fitting, the values checked below can come from the
        // fitted board and its saved state, not from the configuration.
        machine_config.opt26BRD = machine_config.opt86BRD = machine_config.optSPBRD = 0xFF;
        save_and_load();

        const opn_driver chip{each.base};
        // Timer B at 255 has one count to go, 1152 chip clocks or 0.288 ms, so it is over within
        // the millisecond.
        chip.write({{0x26, 255}, {0x27, 0x0A}});
        pass_seconds(0.001);
        EXPECT_TRUE(take_request(each.irq));
        EXPECT_EQ(chip.read(0x0E), each.port_a);
        EXPECT_EQ(sound_host.swapped, each.swapped);
    }
}

TEST_F(opn_boards, a_timer_interrupts_once_for_each_start) {
    power_on();
    // Timer B has 256 - 200 = 56 counts of 1152 chip clocks, 16.128 ms at 4 MHz, which is 158544
    // guest clocks at 9.8304 MHz. Nobody clears its flag afterwards, so later overflows raise no
    // new request.
    opn.write({{0x26, 200}, {0x27, 0x2A}});
    save_and_load();
    expect_request_after(158544, 12);
    EXPECT_EQ(ioport_in8(0x188), 0x02);
    pass_seconds(0.1);
    EXPECT_FALSE(take_request(12));

    machine_config.clk_base = base_clock_8mhz_family;
    fit(pc9801_86);
    // Timer A is loaded with 0x80 * 4 + 3 = 515. The remaining 509 counts of 72 chip clocks last
    // 9.162 ms, or 18294 base clocks of this clock family, each worth four guest clocks.
    opn.write({{0x24, 0x80}, {0x25, 0x03}, {0x27, 0x15}});
    opn.write(0x27, 0x15);  // takes two base clocks, and does not restart it
    // A restarted timer would need the full 18294 again, not the 2 fewer that the second write
    // used up.
    expect_request_after(4 * (18294 - 2), 12);
    EXPECT_EQ(ioport_in8(0x188), 0x01);

    opn.write(0x27, 0x11);  // runs without its flag
    pass_seconds(0.1);
    EXPECT_FALSE(take_request(12));
    EXPECT_EQ(ioport_in8(0x188), 0x00);
}

TEST_F(opn_boards, the_joystick_is_read_through_port_a) {
    // Pad bits are low while pressed. In the first case bits 0 and 6 of 0xBE are low and come out
    // as bits 0 and 4 of port A, giving 0xEE; exchanging the buttons moves bit 4 to bit 5. A rapid
    // button is down in one of two successive reads.
    const struct {
        uint8_t pad, port_b;
        bool rapid, exchanged;
        std::array<int, 2> reads;
    } cases[] = {
        {0xBE, 0x80, false, false, {0xEE, 0xEE}},  // up, and button 1 held
        {0xBF, 0x80, false, true, {0xDF, 0xDF}},  {0xBF, 0x80, true, false, {0xEF, 0xFF}},
        {0xDF, 0x80, false, false, {0xDF, 0xFF}},  // the pad's own rapid button 2
        {0x00, 0xC0, false, false, {0xFF, 0xFF}},  // the second connector
    };
    power_on();
    for (const auto& each : cases) {
        host.joystick = each.pad;
        machine_config.btnRAPID = each.rapid;
        machine_config.btn_MODE = each.exchanged;
        opn.write(0x0F, each.port_b);
        // Which of the two reads finds a rapid button down depends on the phase it is in, so the
        // order is left open.
        EXPECT_THAT((std::array<int, 2>{opn.read(0x0E), opn.read(0x0E)}),
                    testing::UnorderedElementsAreArray(each.reads));
    }
}

TEST_F(opn_boards, the_rom_is_the_boards_own_or_the_plain_one_or_a_stub) {
    power_on();
    EXPECT_EQ(phys_read8(0xCEE04), 0xD2);
    EXPECT_EQ(soundrom_name, "");

    folder.write("sound.rom", byte_vector(0x4000, 0x11));
    folder.write("sound26.rom", byte_vector(0x4000, 0x26));
    // One byte short of 16 KB, this file is passed over and the plain sound.rom takes its place.
    folder.write("sound86.rom", byte_vector(0x3FFF, 0x86));
    power_on();
    EXPECT_EQ(phys_read8(0xCC000), 0x11);
    EXPECT_EQ(soundrom_name, "sound.rom");

    machine_config.pc_model = "EPSON";  // has RAM in D0000h-DFFFFh
    machine_config.opt26BRD = 0xD3;
    fit(pc9801_26);
    phys_write8(0xD7FFF, 0x99);
    phys_write8(0xD8000, 0x99);
    // The word straddles the end of the ROM. Its low byte is still the ROM's 0x26, as the write
    // there had no effect, and its high byte is the 0x99 stored in RAM.
    EXPECT_EQ(phys_read16(0xD7FFF), 0x9926);

    // One step further on the switch no ROM is loaded, although sound26.rom is still in the
    // folder.
    machine_config.opt26BRD = 0xD4;
    power_on();
    EXPECT_EQ(soundrom_name, "");
}

}  // namespace
