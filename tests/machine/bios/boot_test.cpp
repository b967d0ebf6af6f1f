/*
 * Starts emulated machines with various models, settings, disks and ROM files, and checks what the
 * BIOS loads, reports and leaves in memory. Most tests put their settings in machine_config and
 * their image files in the folder, call power_on, then run frames until the machine reaches a
 * known state. A boot is recognised by CS reaching the segment of the loaded sector, where a short
 * program halts the processor and so keeps CS there for the checks. Device codes such as 90h, 80h
 * and A0h tell which drive was chosen, and images made from different seeds tell the disks apart.
 */
#include "machine/core/pic.h"
#include "storage/disk/sxsi.h"
#include "tests/machine/bios/bios_test.h"

using testing::HasSubstr;

namespace {

constexpr uint32_t boot_device = 0x584;
constexpr uint8_t key_esc = 0x00, key_return = 0x1C, key_space = 0x34, key_up = 0x3A, key_down = 0x3D;
constexpr uint8_t key_help = 0x3F;

class boot : public bios_test {
protected:
    // The boot sector is loaded so that it ends at 20000h, so its segment also gives its size:
    // 1FC0h leaves 400h bytes and 1FE0h leaves 200h. The whole sector is compared, and the device
    // code in the work area must name the drive it came from.
    void expect_boot(uint16_t segment, uint8_t device, const byte_vector& contents) {
        ASSERT_TRUE(run_until([&] { return guest::cs == segment; }));
        const size_t size = 0x20000 - segment * 16;
        EXPECT_EQ(memory_at(segment * 16, size), slice(contents, 0, size));
        EXPECT_EQ(phys_read8(boot_device), device);
    }

    // Reads the second 1,024-byte sector of a floppy in the second drive, so the drive that booted
    // is not involved. The call replaces the program at the guest segment, and the floppy stays in
    // the drive afterwards.
    void expect_floppy_to_work() {
        insert("later.hdm", plain_floppy_image(contents), 1);
        EXPECT_EQ(call(0x1B, {.ax = 0x5691, .bx = 1024, .cx = 0x0300, .dx = 2, .bp = buffer}).ah(), 0);
        EXPECT_EQ(buffer_bytes(1024), slice(contents, 1024, 1024));
    }

    // The noise begins with CLI and a HLT loop, so a booted machine stays in its boot segment.
    // 4,096 bytes cover the largest boot sector and the longest read made here.
    const byte_vector contents = bootable_noise(4096);
};

// ---- On every kind of machine

class any_machine : public boot, public testing::WithParamInterface<std::tuple<const char*, bool, bool>> {
    // Runs before the test body, because power_on takes machine_config as it stands at that
    // moment.
    void SetUp() override {
        const auto [model, is_v30, runs_itf] = GetParam();
        machine_config.pc_model = model;
        dip::v30_processor.set_off(is_v30);
        machine_config.ITF_WORK = runs_itf;
        machine_config.USE144FD = true;
    }
};
// Three models, two processors, and the test firmware on or off make 12 machines for each TEST_P.
INSTANTIATE_TEST_SUITE_P(bios, any_machine,
                         testing::Combine(testing::Values("VX", "VM", "EPSON"), testing::Bool(),
                                          testing::Bool()));

TEST_P(any_machine, asks_for_a_disk_and_boots_one_after_a_jump_to_the_reset_vector) {
    power_on();
    ASSERT_TRUE(run_until(asks_for_a_disk));
    EXPECT_EQ(std::pair(pic.master.imr, pic.slave.imr), (std::pair<uint8_t, uint8_t>(0x7D, 0x71)));

    insert("system.hdm", plain_floppy_image(contents));
    // The bytes are a far jump to FFFF:0000. Loading them also moves CS away from 1FC0h, so in the
    // second round expect_boot can't be satisfied by the first boot.
    for (int round = 0; round < 2; ++round) {
        load_code(byte_vector{0xEA, 0x00, 0x00, 0xFF, 0xFF});
        expect_boot(0x1FC0, 0x90, contents);
    }
}

TEST_P(any_machine, boots_a_disk_inserted_just_after_the_reset_while_a_key_is_held) {
    power_on();
    // The key goes down before a frame is requested and is not released, so the BIOS has to cope
    // with its interrupt while starting up.
    keystat_host_key(key_space);
    insert("system.hdm", plain_floppy_image(contents));
    expect_boot(0x1FC0, 0x90, contents);
    expect_floppy_to_work();
    // A bit left in either in-service register would mean an interrupt that was not ended, which
    // would hold back requests of the same or lower priority.
    EXPECT_EQ(pic.master.isr | pic.slave.isr, 0);
    // The key pressed during startup is still waiting in the keyboard buffer: scan code 34h in AH,
    // a space (20h) in AL.
    EXPECT_EQ(call(0x18, {.ax = 0x0000}).ax, 0x3420);
}

TEST_P(any_machine, boots_every_kind_of_floppy) {
    const struct {
        const char* name;
        byte_vector image;
        uint16_t segment;
        uint8_t device;
    } cases[] = {
        {"a.hdm", plain_floppy_image(contents, floppy_144), 0x1FE0, 0x31},
        {"b.hdm", plain_floppy_image(contents, floppy_2hc), 0x1FC0, 0x91},
        {"c.d88", d88_image(contents), 0x1FC0, 0x91},
        {"d.fdi", fdi_image(contents), 0x1FC0, 0x91},
        {"e.d88", d88_image(contents, floppy_2dd), 0x1FC0, 0x71},
    };
    for (const auto& [name, image, segment, device] : cases) {
        SCOPED_TRACE(name);
        power_on();
        // The second drive is used, which is why the device codes in the table end in 1.
        insert(name, image, 1);
        expect_boot(segment, device, contents);
        // CH holds the sector length as a power of two, 128 << CH: 3 is 1,024 bytes and 2 is 512.
        // The image b.hdm shares device code 91h with the 1,024-byte formats but has 512-byte
        // sectors, so its name has to decide.
        const uint16_t size_code = device == 0x91 && name[0] != 'b' ? 0x0300 : 0x0200;
        const uint16_t read = 0x5600 | device;
        EXPECT_EQ(call(0x1B, {.ax = read, .bx = 2048, .cx = size_code, .dx = 1, .bp = buffer}).ah(), 0);
        EXPECT_EQ(buffer_bytes(2048), slice(contents, 0, 2048));
    }
}

TEST_P(any_machine, boots_every_kind_of_hard_disk_and_floppies_still_work) {
    const std::string sasi = folder.write("sasi.hdi", hdi_image(contents, sasi_5mb_disk));
    const struct {
        std::array<std::string, 2> disks;
        std::string scsi_disk;
        uint8_t interface;
        uint8_t device;
    } cases[] = {
        {{folder.write("a.thd", thd_image(contents))}, "", interface_ide, 0x80},
        {{folder.write("b.nhd", nhd_image(contents))}, "", interface_ide, 0x80},
        {{folder.write("c.hdi", hdi_image(contents))}, "", interface_ide, 0x80},
        {{sasi, folder.write("second.hdi", read_file(sasi))}, "", interface_sasi, 0x80},
        {{}, folder.write("d.hdd", vhd_image(contents)), interface_scsi, 0xA0},
    };
    for (const auto& [disks, scsi_disk, interface, device] : cases) {
        SCOPED_TRACE(disks[0] + scsi_disk);
        machine_config.HDDFILE = disks;
        machine_config.SCSIHDD[0] = scsi_disk;
        // expect_floppy_to_work left a bootable floppy in this drive in the round before, and it
        // could be booted ahead of the hard disk.
        fdd_eject_image(1);
        power_on();
        expect_boot(0x1FC0, device, contents);
        EXPECT_TRUE(pccore_config.disk_interfaces & interface);
        // The byte for a device type is at 4B0h plus the upper digit of its code: 4B8h for 80h,
        // 4BAh for A0h. It is zero for IDE and set for the other two.
        EXPECT_EQ(phys_read8(0x4B0 + (device >> 4)) != 0, interface != interface_ide) << "served by a ROM";
        // One bit stands for each unit present, so the SASI case with its two disks gives 3 and
        // the others give 1.
        EXPECT_EQ(phys_read8(interface == interface_scsi ? 0x482 : 0x55D),
                  interface == interface_sasi ? 3 : 1);

        // Carry is set on entry so that the comparison below also shows the call clearing it.
        // Apart from AH, which becomes 0, the other registers must come back as they were.
        const registers in{
            .ax = uint16_t(0x0600 | device), .bx = 4096, .si = 1, .di = 2, .bp = buffer, .carry = true};
        EXPECT_EQ(call(0x1B, in), (registers{.ax = device, .bx = 4096, .si = 1, .di = 2, .bp = buffer}));
        EXPECT_EQ(buffer_bytes(4096), contents);
        // Cylinder FFFFh is far beyond these disks, so the read has to fail.
        EXPECT_TRUE(call(0x1B, {.ax = in.ax, .bx = 256, .cx = 0xFFFF}).carry);
        expect_floppy_to_work();
    }
}

// ---- The boot search

TEST_F(boot, memory_switch_5_chooses_the_device) {
    // Each disk gets noise of its own seed, so expect_boot tells them apart by contents as well as
    // by device code.
    const byte_vector second = bootable_noise(1024, 2), scsi = bootable_noise(1024, 3);
    machine_config.HDDFILE = {folder.write("1.nhd", nhd_image(contents)),
                              folder.write("2.nhd", nhd_image(second))};
    machine_config.SCSIHDD[0] = folder.write("3.hdd", vhd_image(scsi));
    const std::tuple<uint8_t, uint8_t, const byte_vector&> cases[] = {{0x01, 0x90, contents},
                                                                      {0x41, 0x90, contents},
                                                                      {0xA1, 0x80, contents},
                                                                      {0xB1, 0x81, second},
                                                                      {0xC1, 0xA0, scsi}};
    for (const auto& [choice, device, expected] : cases) {
        machine_config.MEMswtch[4] = choice;
        power_on();
        // A bootable floppy is present for every choice, so a boot from a hard disk shows that the
        // switch was obeyed over it.
        insert("system.hdm", plain_floppy_image(contents));
        expect_boot(0x1FC0, device, expected);
    }
    // With these two choices the BIOS ends up asking for a disk although bootable hard disks are
    // still configured.
    for (const uint8_t choice : {0x21, 0xF1}) {
        machine_config.MEMswtch[4] = choice;
        power_on();
        EXPECT_TRUE(run_until(asks_for_a_disk));
    }
}

TEST_F(boot, a_hard_disk_that_is_disconnected_is_passed_over) {
    dip::internal_hard_disk.set_off(false);
    // This disk could boot too, but its seed differs, so booting it by mistake would fail both the
    // device and the contents check.
    machine_config.HDDFILE[0] = folder.write("a.nhd", nhd_image(bootable_noise(1024, 2)));
    machine_config.SCSIHDD[0] = folder.write("b.hdd", vhd_image(contents));
    power_on();
    expect_boot(0x1FC0, 0xA0, contents);
}

TEST_F(boot, a_floppy_that_cannot_boot_leaves_the_1_mb_interface_in_place) {
    machine_config.HDDFILE[0] = folder.write("disk.nhd", nhd_image(contents));
    power_on();
    insert("320k.fdi", fdi_image(contents, floppy_2d));
    expect_boot(0x1FC0, 0x80, contents);
    // The search tried the 320 KB floppy before moving on to the hard disk. A read through device
    // 91h shows that the 1 MB interface answers again afterwards.
    expect_floppy_to_work();
}

TEST_F(boot, expansion_roms_are_probed_then_installed_then_started) {
    const byte_vector rom = read_file(build_path("guests/bios/expansion_rom.bin"));
    power_on();
    // The ROMs go straight into machine memory after power_on and before frames are run, so that
    // they are in place when the BIOS searches for them.
    for (const uint32_t address : {0xD1000, 0xDF000}) std::ranges::copy(rom, &machine_memory[address]);
    ASSERT_TRUE(run_until(asks_for_a_disk));
    // Each ROM logs a stage number and the upper byte of its segment. Both log stage 1 before
    // either logs stage 2, and the two zeros at the end show that no further entry follows.
    EXPECT_EQ(memory_at(0x600, 14),
              (byte_vector{1, 0xD1, 1, 0xDF, 2, 0xD1, 2, 0xDF, 3, 0xD1, 3, 0xDF, 0, 0}));
}

TEST_F(boot, the_work_area_describes_the_machine) {
    // Both settings must precede start(), which powers on with the test firmware disabled. The
    // expected values therefore come from the BIOS itself.
    machine_config.ExMemory = 20;
    machine_config.clk_base = base_clock_8mhz_family;
    start();
    const std::pair<uint16_t, uint8_t> expected[] = {
        {0x401, is_pc9821 ? 112 : 104},
        {0x594, is_pc9821 ? 5 : 0},
        {0x480, is_pc9821 ? 0x83 : 0x81},
        {0x500, 0x03},
        {0x501, 0xA4},
        {0x53C, 0x84},
        {0x54C, 0x4F},
        {0x54D, is_pc9821 ? 0x78 : 0x38},
        {0x55C, 0x03},
        {0x597, is_pc9821 ? 0x84 : 0},
        {0x5AE, is_pc9821 ? 3 : 0},
        {0x487, is_pc9821 ? 4 : 0},
    };
    for (const auto& [address, value] : expected)
        EXPECT_EQ(phys_read8(address), value) << std::hex << address;
}

// ---- The initial test firmware

TEST_F(boot, the_test_firmware_describes_the_machine_and_disturbs_nothing) {
    machine_config.ExMemory = 3;
    machine_config.MEMswtch[3] = 0x08;
    power_on();
    run_frames(1);
    // Taken after one frame, as the reference for the comparison after the RAM check. 600h bytes
    // take in the interrupt vectors and the work area up to 5FFh.
    const byte_vector low_memory = memory_at(0, 0x600);
    run_frames(15);
    EXPECT_EQ(text_row(1), "NEC PC-9800 SERIES Emulator");
    EXPECT_EQ(text_row(5), is_pc9821 ? "Processor  is  i486SX" : "Processor  is  80286");
    EXPECT_EQ(text_row(6), "CPU Clock  is  10MHz");
    EXPECT_EQ(text_row(8), "RAM check    :   640KB Ok");
    EXPECT_EQ(text_row(9), "Extended RAM :  3072KB Ok");
    EXPECT_EQ(memory_at(0, 0x600), low_memory);

    ASSERT_TRUE(run_until(asks_for_a_disk, 30));
    // Switches are numbered from 1, so memory switch 4 is MEMswtch[3].
    EXPECT_EQ(memory_switch(4), 0x08);
    // Written through the processor's address map but read from raw memory, so a window still
    // mapped elsewhere would show.
    phys_write8(0xC0000, 0x5A);
    EXPECT_EQ(machine_memory[0xC0000], 0x5A) << "the EMS window is back on its own memory";
}

// Begins each test in the setup menu. HELP is held until the menu is on the screen, and released
// so that the tests' own keys are the next ones seen.
class set_up : public boot {
    void SetUp() override {
        power_on();
        type({key_help});
        ASSERT_TRUE(run_until([] { return text_row(2) == "SET THE SOFTWARE DIP-SWITCH"; }));
        type({key_help | key_released});
    }
};

TEST_F(set_up, stores_the_switches_and_the_boot_device_and_restarts) {
    // Three steps down lead from switch 2-1 to 2-4, and the space bar flips it. RETURN goes on to
    // the choice of boot device, where two steps up reach the SCSI disk.
    tap({key_down, key_down, key_down, key_space});
    EXPECT_THAT(text_row(11), testing::MatchesRegex("2-4  Text rows +20"));
    tap({key_return, key_up, key_up});
    EXPECT_EQ(text_row(15), "BOOT on hard disk (SCSI)");
    tap({key_return});
    ASSERT_TRUE(run_until(asks_for_a_disk));
    EXPECT_EQ(machine_config.DIPswtch, (std::array<uint8_t, 3>{0x3E, 0x7B, 0x7B}));
    // The same value that selects device A0h in the memory switch test above.
    EXPECT_EQ(machine_config.MEMswtch[4], 0xC1);
}

TEST_F(set_up, changes_nothing_when_it_is_cancelled) {
    // Changes a switch and moves to another boot device before leaving with ESC, so both kinds of
    // setting have something to discard.
    tap({key_space, key_return, key_down, key_esc});
    ASSERT_TRUE(run_until(asks_for_a_disk));
    EXPECT_EQ(machine_config.DIPswtch, machine_settings{}.DIPswtch);
    EXPECT_EQ(memory_switch(5), 0x01);
}

TEST_F(set_up, asks_for_a_disk_in_place_of_a_rom_basic_that_is_not_there) {
    // One step up selects ROM BASIC, where two would reach the SCSI disk.
    tap({key_return, key_up, key_return});
    EXPECT_THAT(text_row(20), HasSubstr("Insert the ROM DATA disk"));
    insert("basic.hdm", plain_floppy_image(contents));
    tap({key_return});
    expect_boot(0x1FC0, 0x90, contents);
}

// ---- The ROM

std::array<uint8_t, 2> checksums(uint32_t start, uint32_t end) {
    // Even and odd addresses are summed separately, and each sum wraps at 256. The end address is
    // not included; a correct ROM gives two zeros.
    std::array<uint8_t, 2> sums{};
    for (uint32_t address = start; address < end; ++address) sums[address % 2] += phys_read8(address);
    return sums;
}

TEST_F(boot, a_whole_bios_file_is_taken_and_patched) {
    byte_vector file = bootable_noise(0x18000);
    // Three copies of the signature are planted, and the comparison below expects a change in the
    // one at 9000h alone.
    for (const size_t offset : {0x8018, 0x9000, 0xA000})
        std::ranges::copy(bytes_of_text("$PnP"), &file[offset]);
    folder.write("bios.rom", file);
    folder.write("bios9821.rom", slice(file, 0, 0x2000));
    power_on();

    EXPECT_EQ(pccore_config.rom_flags, rom_flag_bios_file);
    std::ranges::copy(bytes_of_text("nP$P"), &file[0x9000]);
    // File offset 0 lands at E8000h. The two comparisons leave out F8E80h to F8FFFh and everything
    // from FD800h on, where the loaded ROM may differ from the file.
    EXPECT_EQ(memory_at(0xE8000, 0x10E80), slice(file, 0, 0x10E80));
    EXPECT_EQ(memory_at(0xF9000, 0x4800), slice(file, 0x11000, 0x4800));
    // The reset vector becomes a far jump to FD80:0000.
    EXPECT_EQ(memory_at(0xFFFF0, 5), (byte_vector{0xEA, 0x00, 0x00, 0x80, 0xFD}));
    // The sums must come to zero again although the patches changed bytes in this range.
    EXPECT_EQ(checksums(0xF8000, 0x100000), (std::array<uint8_t, 2>{}));
    if (is_pc9821) {
        EXPECT_EQ(memory_at(0xD8008, 4), (byte_vector{file[8], 0, 0, file[11]}));
        EXPECT_EQ(phys_read16(0xF8E80), 0x2198);
    }
    // The file begins with the HLT loop, so CS stays at E800h once BASIC is entered.
    EXPECT_TRUE(run_until([] { return guest::cs == 0xE800; })) << "the file's BASIC is started";
}

TEST_F(boot, a_bios_file_that_is_a_byte_short_is_ignored) {
    power_on();
    // No ROM file exists yet at this first power_on, so this is the built-in ROM to compare with
    // later.
    const byte_vector built_in = memory_at(0xE8000, 0x18000);
    EXPECT_EQ(text_of_bytes(slice(built_in, 0xDD8, 37)), "Copyright (C) 1983 by NEC Corporation");
    EXPECT_EQ(checksums(0xE8000, 0xF8000), (std::array<uint8_t, 2>{}));

    folder.write("bios.rom", noise_bytes(0x18000 - 1));
    power_on();
    EXPECT_EQ(pccore_config.rom_flags, 0);
    EXPECT_EQ(memory_at(0xE8000, 0x18000), built_in);
}

}  // namespace
