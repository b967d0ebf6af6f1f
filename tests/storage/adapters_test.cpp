/*
 * Drives the SASI and SCSI hard disk adapters as a guest would, through ports, DMA and the BIOS
 * service, against image files in a temporary folder. A SASI command goes byte by byte to one
 * port, moves its data, and ends with status bytes once a delay of 4000 clocks is over. SCSI
 * commands go through indexed registers or through BIOS calls that follow the bus phases. Both
 * adapters request the same interrupt.
 */
#include "cpu/cpu.h"
#include "machine/core/pic.h"
#include "storage/disk/scsi.h"
#include "storage/disk/sxsi.h"
#include "tests/storage/storage_test.h"

namespace {

bool irq9_is_requested() {
    // The line number counts across both controllers; the slave has those from 8 up.
    return bit_is_set(pic.slave.irr, irq_hard_disk - 8);
}

struct sasi_adapter : storage_test {
    sasi_adapter() {
        // The images have to be named before `power_on`.
        machine_config.HDDFILE = {folder.write("a.thd", thd_image({}, 310)),
                                  folder.write("b.hdi", hdi_image(contents, sasi_5mb_disk))};
        power_on();
    }

    // The first byte selects the adapter and the six after it are the command. 0x20 addresses the
    // second drive, and sector 0x102 goes out as 0x01, 0x02.
    static void command(uint8_t opcode, uint16_t sector = 0, uint8_t blocks = 0) {
        out_bytes(0x80, {0x01, opcode, 0x20, high_byte(sector), low_byte(sector), blocks, 0});
    }

    static byte_vector read_data(size_t count) {
        byte_vector bytes(count);
        for (uint8_t& byte : bytes) byte = ioport_in8(0x80);
        return bytes;
    }

    // Waits out the completion delay, then reads both closing bytes, so that the next command can
    // start. The first of them is the status.
    static uint8_t finish() {
        pass_clocks(4000);
        return read_data(2)[0];
    }

    const byte_vector contents = noise_bytes(0x20000);
};

TEST_F(sasi_adapter, two_blocks_move_on_channel_0_and_the_interrupt_comes_4000_clocks_later) {
    EXPECT_EQ(ioport_in8(0x82), 3 << 3 | 0) << "the drive types";
    ioport_out8(0x82, 0x43);
    program_dma(0, dma_mode_to_memory, 512);
    command(0x08, 0x102, 2);
    EXPECT_EQ(ioport_in8(0x82), 0xA4);
    run_dma();
    // Sectors are 256 bytes, so sector 0x102 starts at 0x10200.
    EXPECT_EQ(guest_bytes(dma_address, 512), slice(contents, 0x10200, 512));
    // Saved in the middle of the delay, so the file must carry the clocks that remain; the
    // interrupt still comes on clock 4000.
    save_state();
    ASSERT_EQ(load_state(), statefile_ok);
    pass_clocks(3999);
    EXPECT_FALSE(irq9_is_requested());
    pass_clocks(1);
    EXPECT_TRUE(irq9_is_requested());
    EXPECT_EQ(ioport_in8(0x82), 0xAD);
    EXPECT_THAT(read_data(2), ElementsAre(0, 0));
    EXPECT_EQ(ioport_in8(0x82), 0);

    // The channel offers 2000 bytes, but two blocks take only 512 of them.
    program_dma(0, dma_mode_from_memory, 2000);
    command(0x0A, 1, 2);
    run_dma();
    EXPECT_EQ(finish(), 0);
    byte_vector expected = contents;
    // Guest memory still holds the sectors read before, and sector 1 begins at byte 256.
    std::copy_n(&contents[0x10200], 512, &expected[256]);
    EXPECT_TRUE(read_file(machine_config.HDDFILE[1]) == hdi_image(expected, sasi_5mb_disk));
}

TEST_F(sasi_adapter, bytes_that_come_during_the_completion_delay_move_nothing) {
    for (const uint8_t opcode : {0x00, 0x03, 0x08, 0xC2}) {
        command(opcode, 0, 1);
        // Takes the block of command 0x08, so that the delay has begun before the stray bytes
        // come.
        read_data(256);
        for (int i = 0; i < 300; ++i) ioport_out8(0x80, 0xFF);
        EXPECT_EQ(read_data(300), byte_vector(300));
        EXPECT_EQ(finish(), 0);
    }
}

TEST_F(sasi_adapter, a_failed_write_is_a_check_condition_whose_sense_names_the_sector) {
    // A handle that is already open could still write, so it is closed before the file is made
    // read-only.
    sxsi_close_handles();
    make_read_only(machine_config.HDDFILE[1]);
    command(0x0A, 0x123, 2);
    for (int i = 0; i < 512; ++i) ioport_out8(0x80, 0);
    EXPECT_EQ(finish(), 0x02);
    command(0x03);
    // The sense bytes are the error, the drive as in the command, and the sector 0x0123.
    EXPECT_THAT(read_data(4), ElementsAre(0x0F, 0x20, 0x01, 0x23));
    EXPECT_EQ(finish(), 0);
}

TEST_F(sasi_adapter, a_state_with_a_field_out_of_range_is_refused) {
    const struct {
        const char* section;
        size_t offset;
        uint8_t value;
    } cases[] = {{"FDC", 0x04, 4},  {"FDC", 0x05, 2},   {"FDC", 0x38, 1},  {"FDC", 0x3C, 32},
                 {"FDC", 0x40, 32}, {"FDC", 0x4D, 128}, {"FDC", 0x52, 1},  {"SASI", 0x00, 8},
                 {"SASI", 0x04, 2}, {"SASI", 0x0C, 7},  {"SASI", 0x14, 5}, {"SASI", 0x24, 1},
                 {"SASI", 0x29, 2}, {"SCSI", 0x01, 1},  {"SXSI", 0x00, 3}};
    save_state();
    const byte_vector saved = read_file(folder.path("state"));
    const auto sections = *statefile_split(saved);
    for (const auto [name, offset, value] : cases) {
        // Starts again from the good file, so one byte at a time is wrong. `saved` stays unchanged
        // because `sections` points into it.
        byte_vector altered = saved;
        altered[std::ranges::find(sections, name, &statefile_section::name)->data.data() - saved.data() +
                offset] = value;
        folder.write("state", altered);
        EXPECT_EQ(load_state(), statefile_failed) << name << " " << offset;
    }
}

struct scsi_adapter : storage_test {
    scsi_adapter() {
        machine_config.SCSIHDD[0] = folder.write("a.hdd", vhd_image({}));
        power_on();
    }

    // The index moves on by itself, so the values fill consecutive registers.
    static void write_registers(uint8_t index, std::initializer_list<uint8_t> values) {
        ioport_out8(0xCC0, index);
        out_bytes(0xCC2, values);
    }

    static uint8_t run_command(uint8_t command, uint8_t target) {
        // Fills registers 0x15 to 0x18; the command in the last one starts the work. The result is
        // read from 0x17.
        write_registers(0x15, {target, 0, 0, command});
        pass_clocks(4000);
        EXPECT_EQ(ioport_in8(0xCC0), 0x80);
        ioport_out8(0xCC0, 0x17);
        return ioport_in8(0xCC2);
    }

    // AH, with CF and ZF in the high byte. The buffer and the parameter block are both at `dma_address`.
    static uint16_t call_bios(uint8_t function, uint8_t target = 0) {
        guest::ax = make_word(0xC0 | target, function);
        guest::es = guest::ds = 0;
        guest::bx = guest::dx = dma_address;
        guest::cx = 32;
        // The carry goes in set, so a result without it shows that the service cleared it. 0x3A
        // alone means AH 0x3A with both flags clear.
        const uint8_t flags = scsi_bios_command(flag_cf);
        return make_word(guest::ah, flags);
    }

    // The length is given because the text contains zero bytes.
    const std::string inquiry{"\0\0\2\2\x1C\0\0\x18NEC     VKZ-HDD         ", 32};
};

TEST_F(scsi_adapter, a_target_answers_inquiry_through_the_registers) {
    EXPECT_EQ(run_command(0x07, 1), 0x42);
    EXPECT_EQ(run_command(0x07, 0), 0x11);
    EXPECT_FALSE(irq9_is_requested());

    // The interrupt stayed away after the earlier commands; with this bit set it comes.
    write_registers(0x30, {0x04});
    write_registers(0x03, {0x12, 0, 0, 0, 36, 0});
    EXPECT_EQ(run_command(0x09, 0), 0x16);
    EXPECT_TRUE(irq9_is_requested());
    ioport_in8(0xCC6);
    write_registers(0x3F, {0x05});
    for (const char c : inquiry) EXPECT_EQ(ioport_in8(0xCC6), c);
}

TEST_F(scsi_adapter, the_bios_service_goes_through_the_phases_in_order) {
    phys_write_block(dma_address, byte_vector{0x12, 0, 0, 0, 36, 0});
    // Target 3 has no disk and answers 0x22. For target 0 the calls then go through command, data,
    // status and message.
    EXPECT_EQ(call_bios(0x07, 3), 0x22);
    EXPECT_EQ(call_bios(0x07), 0x3A);
    EXPECT_EQ(call_bios(0x1A), 0x39);
    EXPECT_EQ(call_bios(0x19), 0x3B);
    EXPECT_EQ(text_of_bytes(guest_bytes(dma_address, 32)), inquiry);
    EXPECT_EQ(call_bios(0x1B), 0x3F);
    EXPECT_EQ(call_bios(0x1F), 0x30);

    // Out of turn now, so it fails. Function 0x00 repeats that error once and then reports a free
    // bus.
    EXPECT_EQ(call_bios(0x1B), make_word(0x1B, flag_cf));
    EXPECT_EQ(call_bios(0x00), make_word(0x1B, flag_cf)) << "reported once more";
    EXPECT_EQ(call_bios(0x00), make_word(0x40, flag_zf));

    // The inquiry data overwrote the command, as both share one address. Here the command starts
    // at byte 4 of the block.
    phys_write_block(dma_address, byte_vector{0, 0x04, 0, 0, 0x12, 0, 0, 0, 36, 0});
    EXPECT_EQ(call_bios(0x09), 0x06);
    EXPECT_EQ(text_of_bytes(guest_bytes(dma_address, 32)), inquiry);
}

TEST_F(scsi_adapter, a_rom_file_takes_the_place_of_the_built_in_one_and_shows_either_bank) {
    EXPECT_EQ(phys_read16(0xD2009), 0xAA55);
    const byte_vector rom = noise_bytes(0x4000);
    folder.write("scsi.rom", rom);
    // The file is picked up at power-on, so the machine has to start again.
    power_on();
    EXPECT_EQ(guest_bytes(0xD2000, 0x2000), slice(rom, 0, 0x2000));
    // This bit brings the second 8 KB of the file into the same window.
    write_registers(0x30, {0x40});
    EXPECT_EQ(guest_bytes(0xD2000, 0x2000), slice(rom, 0x2000, 0x2000));
}

}  // namespace
