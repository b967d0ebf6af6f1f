/*
 * Checks how physical, segmented and paged addresses reach memory, and how ports change that map.
 * The tests set the configuration, power on, switch a gate, window or bank through its port, and
 * then read back through a second address or after a second switch. Values placed across a
 * boundary show on which side each byte landed.
 */
#include "machine/core/memory.h"

#include "cpu/cpu.h"
#include "display/hardware/changes.h"
#include "machine/core/linear.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;
using memory_map = machine_test;

TEST_F(memory_map, a20_decides_whether_addresses_wrap) {
    power_on();
    phys_write8(0x10, 1);
    EXPECT_EQ(ioport_in8(0xF2), 0xFF);
    // Address bit 20 is dropped while the gate is shut, so this is address 0x10. Writing 0 to port
    // 0xF2 opens the gate.
    EXPECT_EQ(phys_read8(0x100010), 1);

    ioport_out8(0xF2, 0);
    EXPECT_EQ(ioport_in8(0xF2), 0xFE);
    EXPECT_EQ(phys_read8(0x100010), 0);
    phys_write32(0x1FFFFE, 0x44332211);
    EXPECT_EQ(phys_read32(0x1FFFFE), 0xFFFF2211);  // one megabyte ends there

    ioport_out8(0xF6, 3);
    // Writing 3 to port 0xF6 shuts the gate on a PC-9821 only.
    EXPECT_EQ(cpu_a20_is_open(), !is_pc9821);
}

TEST_F(memory_map, the_top_of_the_address_space_holds_a_mirror_a_hole_and_more_memory) {
    machine_config.ExMemory = 20;
    power_on();
    cpu_set_a20(true);
    EXPECT_EQ(phys_read16(0xFFFFF0), phys_read16(0xFFFF0));
    phys_write8(0xFC0000, 7);
    EXPECT_EQ(phys_read8(0xC0000), 7);
    EXPECT_EQ(phys_read16(0xF80000), 0xFFFF);
    phys_write8(0x1400000, 9);
    EXPECT_EQ(phys_read8(0x1400000), 9);
    // With 24 address bits, 0x1400000 and 0x400000 are the same place.
    EXPECT_EQ(phys_read8(0x400000), is_pc9821 ? 0 : 9);

    phys_write_block(0xFFFFFFFE, byte_vector{1, 2, 3, 4});
    // Bytes 3 and 4 wrapped to addresses 0 and 1.
    EXPECT_EQ(phys_read32(0xFFFFFFFE) >> 16, 0x0403u);
}

TEST_F(memory_map, extended_memory_starts_empty_whenever_its_size_changes) {
    // The third pass keeps the size of 3, so it finds the 5 that the second one wrote.
    for (const auto& [megabytes, expected] : {std::pair<uint8_t, uint8_t>{2, 0}, {3, 0}, {3, 5}}) {
        machine_config.ExMemory = megabytes;
        power_on();
        cpu_set_a20(true);
        EXPECT_EQ(phys_read8(0x1FFFFF), expected);
        phys_write8(0x1FFFFF, 5);
    }
}

TEST_F(memory_map, a_block_written_into_text_memory_marks_only_its_cells) {
    power_on();
    // Clears the marks left by power-on. Two of the four bytes reach text memory, and they share
    // one cell.
    tram_dirty.fill(0);
    phys_write_block(0x9FFFE, byte_vector{1, 2, 3, 4});
    EXPECT_EQ(std::ranges::count(tram_dirty, 1), 1);
    EXPECT_EQ(tram_dirty[0], 1);
    EXPECT_EQ(phys_read16(0xA0000), 0x0403);
}

TEST_F(memory_map, ems_windows_show_extended_memory) {
    machine_config.ExMemory = 2;
    power_on();
    cpu_set_a20(true);
    ioport_out8(0x8E9, 2);
    EXPECT_EQ(ioport_in8(0x8E9), 0x00);
    // The register counts in quarters of a 16 KB page: page 5 is 0x14000, on top of 2 MB. The word
    // written next straddles the window edge, so only 0x22 goes there.
    ioport_out8(0x8E3, 5 * 4);
    phys_write16(0xC3FFF, 0x2211);
    EXPECT_EQ(phys_read8(0x214000), 0x22);

    ioport_out8(0x8E9, 3);
    EXPECT_EQ(ioport_in8(0x8E9), 0xFF);
    // Bank 3 lies past the fitted memory, so the window keeps its page.
    ioport_out8(0x8E3, 0);
    EXPECT_EQ(phys_read8(0xC4000), 0x22);

    ioport_out8(0x8E9, 0);
    ioport_out8(0x8E3, 0);
    EXPECT_EQ(phys_read16(0xC3FFF), 0x0011);
}

TEST_F(memory_map, expansion_memory_is_writable_block_by_block) {
    power_on();
    // Bit 9 covers 0xD9FFF but not 0xDA000, so the upper two bytes are lost.
    ram_write_mask = 1 << 9;
    phys_write32(0xD9FFE, 0x44332211);
    EXPECT_EQ(phys_read32(0xD9FFE), 0x2211u);

    if constexpr (is_pc9821) {
        ioport_out32(0xCF8, 0x80000064);
        // Port 0xCFF is the fourth byte of the dword at 0x64, register 0x67. The other three read
        // back as 0xFF.
        ioport_out8(0xCFF, 0x30);
        EXPECT_EQ(ram_write_mask, 0x0E00);
        ioport_out32(0xCFC, 0x80000000);
        EXPECT_EQ(ram_write_mask, 0xF200);
        EXPECT_EQ(ioport_in32(0xCFC), 0x80FFFFFF);
    }
}

TEST_F(memory_map, an_epson_machine_can_run_from_the_ram_under_its_rom) {
    machine_config.pc_model = "epson";
    power_on();
    const uint16_t rom = phys_read16(0xE8000);
    // Goes to the RAM under the ROM, while reads still show the ROM.
    phys_write16(0xE8000, 0x1234);
    ioport_out8(0xC07, 0x2A);
    ioport_out8(0x43D, 0x02);
    EXPECT_EQ(phys_read16(0xE8000), rom);
    ioport_out8(0x43F, 0x42);
    // Repeated because the same write had no effect before port 0x43F was set.
    ioport_out8(0x43D, 0x02);
    EXPECT_EQ(phys_read16(0xE8000), 0x1234);
    ioport_out8(0xC07, 0x2C);
    EXPECT_EQ(phys_read16(0xE8000), rom);
}

TEST_F(memory_map, a_real_mode_block_wraps_inside_its_segment) {
    power_on();
    segoff_write_block(0x2000, 0xFFFF, byte_vector{1, 2});
    EXPECT_EQ(phys_read8(0x2FFFF), 1);
    EXPECT_EQ(phys_read8(0x20000), 2);
}

TEST_F(memory_map, services_follow_paging_and_keep_off_absent_pages) {
    if constexpr (is_pc9821) {
        machine_config.ExMemory = 20;
        power_on();
        cpu_set_a20(true);
        phys_write32(0x10000, 0x11000 | page_entry::present);
        // Linear 0x20000 maps to 0x345000; the page after it is absent.
        phys_write32(0x11000 + 4 * 0x20, 0x345000 | page_entry::present);
        ia32.pg = 1;
        ia32.page_dir_base = 0x10000;
        ia32.cr[3] = 0x10018;

        segoff_write16(0x2000, 0x0FFF, 0x2211);
        EXPECT_EQ(phys_read8(0x345FFF), 0x11);
        EXPECT_EQ(phys_read8(0x1000000), 0);
        // Present (0x01), accessed (0x20) and dirty (0x40) make 0x61.
        EXPECT_EQ(phys_read8(0x11000 + 4 * 0x20), 0x61);
        byte_vector bytes(2);
        linear_read_block(0x20FFF, bytes);
        EXPECT_THAT(bytes, ElementsAre(0x11, 0xFF));
    }
}

}  // namespace
