/*
 * Makes INT 1Bh calls on floppies and hard disks and compares the returned registers, the guest's
 * buffer and the image files with what is expected. Each fixture prepares its images and brings
 * the machine through the BIOS; a test then fills registers, makes a call and looks at the result.
 * AL names the device and AH the command, and the status comes back in AH, with carry set from 20h
 * up. The tests of whole-unit formatting split a call into its start and its end, so that frames,
 * a state load or a reset can come in between.
 */
#include <filesystem>

#include "machine/system/statefile.h"
#include "storage/blank_image.h"
#include "storage/disk/sxsi.h"
#include "support/files.h"
#include "tests/machine/bios/bios_test.h"

namespace {

// ---- Floppies

class floppy_bios : public bios_test {
protected:
    // The 1.44 MB setting has to be in place before start() powers the machine on.
    void SetUp() override {
        machine_config.USE144FD = true;
        start();
    }

    // Sectors of 1,024 bytes.
    static registers transfer(uint16_t ax, uint8_t cylinder, uint8_t head, uint8_t sector, uint16_t bytes) {
        // CL is the cylinder and CH the length code 3, for 128 << 3 = 1,024 bytes; DL is the
        // sector and DH the head. When formatting, the sector argument carries the fill byte
        // instead.
        return call(0x1B, {.ax = ax,
                           .bx = bytes,
                           .cx = make_word(cylinder, 3),
                           .dx = make_word(sector, head),
                           .bp = buffer});
    }

    const byte_vector contents = noise_bytes(floppy_2hd.size());
};

TEST_F(floppy_bios, a_multi_track_read_goes_on_to_the_second_side_and_no_further) {
    for (const auto& [name, image] : {std::pair{"a.hdm", contents}, {"a.d88", d88_image(contents)}}) {
        insert(name, image);
        // Bit 7 of AH asks for multi-track. 2,500 bytes are sector 8 of the first side, then
        // sector 1 and 452 bytes of sector 2 on the second side.
        EXPECT_EQ(transfer(0xD690, 40, 0, 8, 2500),
                  (registers{.ax = 0x0090, .bx = 2500, .cx = 0x0328, .dx = 8, .bp = buffer}));
        EXPECT_EQ(buffer_bytes(2500), slice(contents, floppy_2hd.offset(40, 0, 8), 2500));
        // The rest of the third sector must not reach memory.
        EXPECT_EQ(phys_read8(guest_address + buffer + 2500), 0);
        // Three status bytes, then cylinder 40, head 1, sector 3 and length code 3: the controller
        // points at the sector after the last one read.
        EXPECT_EQ(memory_at(0x564, 7), (byte_vector{0x04, 0, 0, 40, 1, 3, 3})) << "the controller's results";
    }
    insert("b.hdm", contents);
    // Sector 8 of the second side is the last of the cylinder, so one sector can be read and two
    // can't. Without multi-track the first side ends the same way.
    EXPECT_EQ(transfer(0xD690, 1, 1, 8, 1024).ah(), 0x00);
    EXPECT_EQ(transfer(0xD690, 1, 1, 8, 2048).ah(), 0x30);
    EXPECT_EQ(transfer(0x5690, 1, 0, 8, 2048).ah(), 0x30);
    EXPECT_EQ(transfer(0x5590, 1, 0, 8, 2048).ah(), 0x30);
    EXPECT_EQ(transfer(0x5290, 1, 0, 8, 2048).ah(), 0x00);
}

TEST_F(floppy_bios, a_damaged_sector_fails_the_read_that_it_is_part_of) {
    byte_vector image = d88_image(contents);
    // The first sector's header follows the disk header directly, so this marks cylinder 0, head
    // 0, sector 1 as damaged.
    image[sizeof(d88_header) + offsetof(d88_sector_header, status)] = 0xB0;
    insert("a.d88", image);
    EXPECT_EQ(transfer(0x5690, 0, 0, 1, 2048).ah(), 0xB0);
    // The call reports the error, yet the data of both sectors is in the buffer.
    EXPECT_EQ(buffer_bytes(2048), slice(contents, 0, 2048));
}

TEST_F(floppy_bios, a_write_reaches_the_image_and_a_short_sector_is_filled_with_zeros) {
    const std::string path = insert("a.hdm", contents);
    byte_vector data = noise_bytes(1024 + 100, 2);
    fill_buffer(data);
    // 1,124 bytes fill sector 8 of the first side and 100 bytes of sector 1 on the second.
    EXPECT_EQ(transfer(0xD590, 76, 0, 8, data.size()).ah(), 0);
    // Growing the vector adds zeros, which is what the remaining 924 bytes of the second sector
    // should hold.
    data.resize(2048);
    byte_vector expected = contents;
    std::ranges::copy(data, &expected[floppy_2hd.offset(76, 0, 8)]);
    EXPECT_TRUE(read_file(path) == expected);
}

TEST_F(floppy_bios, statuses) {
    // The last argument makes the floppy write-protected, which the 70h cases below depend on.
    drivemgr_insert_floppy(0, folder.write("a.hdm", contents), floppy_format::by_extension, true);
    const struct {
        uint16_t ax;
        uint8_t cylinder, sector, status;
    } cases[] = {
        {0x5190, 5, 1, 0x00},   // verify
        {0x5190, 5, 9, 0xC0},   //
        {0x5690, 77, 1, 0xE0},  // beyond the last cylinder
        {0x1090, 77, 1, 0x00},  // which a seek does not mind
        {0x5690, 0, 9, 0xC0},   // no such sector
        {0x1690, 0, 1, 0xD0},   // no FM format with sectors this long
        {0x5590, 0, 1, 0x70},   // write-protected
        {0x5D90, 0, 1, 0x70},   //
        {0x0490, 0, 0, 0x11},   // sense
        {0x0430, 0, 0, 0x15},   //
        {0xC490, 0, 0, 0x1D},   //
        {0x5691, 0, 1, 0x60},   // an empty drive
        {0x8491, 0, 0, 0x68},   //
        {0x0391, 0, 0, 0x00},   // which can be initialised
        {0x0790, 0, 0, 0x00},   // recalibrate
        {0x0890, 0, 0, 0x60},   // no such command
        {0x5670, 0, 1, 0x40},   // the other interface
        {0x5640, 0, 1, 0x40},   // no such device type
    };
    for (const auto& [ax, cylinder, sector, status] : cases) {
        const registers out = transfer(ax, cylinder, 0, sector, 1024);
        EXPECT_EQ(out.ah(), status) << std::hex << ax;
        // Statuses below 20h, such as the 11h of a sense, are information and leave carry clear.
        EXPECT_EQ(out.carry, status >= 0x20);
    }
    // Compared with the usual mask 71h, 79h also sets bit 3, the line of the 1 MB floppy
    // interface. The call then has to end with a status of its own instead of waiting for that
    // interrupt.
    ioport_out8(0x0A, 0x79);
    EXPECT_EQ(transfer(0x5690, 0, 0, 1, 1024).ah(), 0x40) << "the controller's interrupt is masked";
}

TEST_F(floppy_bios, formats_a_track_that_then_shows_its_ids_and_its_fill_byte) {
    const std::string path = folder.path("new.d88");
    ASSERT_TRUE(newimg_create_d88(path, floppy_2hd.d88_media, ""));
    drivemgr_insert_floppy(0, path);
    byte_vector ids;
    // Each ID is cylinder, head, sector and length code. The interleaved order makes it visible
    // below whether the track keeps the order it was given.
    for (const uint8_t sector : {1, 5, 2, 6, 3, 7, 4, 8}) append_bytes(ids, byte_vector{2, 1, sector, 3});
    fill_buffer(ids);
    // BX is 32 for eight IDs of four bytes.
    EXPECT_EQ(transfer(0x5D90, 2, 1, 0xE5, 32).ah(), 0);

    // Each call returns the next ID to pass the head, so three calls show the first three in the
    // order laid down.
    for (const uint8_t sector : {1, 5, 2}) {
        const registers id = transfer(0x5A90, 2, 1, 0, 0);
        EXPECT_EQ(std::tuple(id.ax, id.cx, id.dx), std::tuple(0x0090, 0x0302, make_word(sector, 1)));
    }
    EXPECT_EQ(transfer(0x5690, 2, 1, 1, 8192).ah(), 0);
    EXPECT_EQ(buffer_bytes(8192), byte_vector(8192, 0xE5));

    EXPECT_EQ(transfer(0x5D10, 3, 0, 0xE5, 32).ah(), 0x70) << "a 2HD image takes no 2DD track";
    // With the file gone from under the inserted image, the format has nowhere to write and must
    // report it.
    ASSERT_TRUE(hostfile_delete(path));
    EXPECT_EQ(transfer(0x5D90, 3, 0, 0xE5, 32).ah(), 0x70) << "the track could not be written";
    insert("plain.hdm", contents);
    EXPECT_EQ(transfer(0x5D90, 3, 0, 0xE5, 32).ah(), 0x00) << "a plain image needs no formatting";
}

// BX is the length of the IDs, four bytes a sector; the drive's table would give 9 sectors of 512 bytes.
TEST_F(floppy_bios, a_format_lays_down_the_ids_it_is_given_as_far_as_the_track_holds_them) {
    const std::string path = folder.path("new.d88");
    ASSERT_TRUE(newimg_create_d88(path, floppy_2dd.d88_media, ""));
    drivemgr_insert_floppy(0, path);
    byte_vector ids;
    // The number is cut to a byte, so ID 257 would be sector 1 again. Since 20 sectors fit on the
    // track, the repeats don't disturb the count below.
    for (unsigned sector = 1; sector <= 275; ++sector)
        append_bytes(ids, byte_vector{2, 0, uint8_t(sector), 2});
    fill_buffer(ids);

    // Reading IDs goes round the track.
    const auto sectors_on_track = [] {
        const auto next_sector = [] { return low_byte(call(0x1B, {.ax = 0x5A10, .cx = 0x0202}).dx); };
        // Counting starts at sector 1 and ends when it comes round again. A first ID other than 1
        // gives 0, and the limit of 100 stops the loop if sector 1 does not return.
        unsigned count = next_sector() == 1;
        while (count > 0 && count < 100 && next_sector() != 1) ++count;
        return count;
    };
    const struct {
        uint16_t bytes;
        uint8_t status;
        unsigned sectors;
    } cases[] = {
        {8, 0x00, 2},      // two IDs
        {1100, 0x00, 20},  // 275 IDs, of which what fits
        {3, 0xD0, 20},     // no ID: the track stays as it was
        {0, 0xD0, 20},     //
        {4, 0x00, 1},      //
    };
    // The same drive and cylinder are used throughout, so a refused format must still show the 20
    // sectors of the case before it.
    for (const auto& [bytes, status, sectors] : cases) {
        const registers out = call(0x1B, {.ax = 0x5D10, .bx = bytes, .cx = 0x0202, .dx = 0xE5, .bp = buffer});
        EXPECT_EQ(std::tuple(out.ah(), out.carry), std::tuple(status, status >= 0x20)) << bytes;
        EXPECT_EQ(sectors_on_track(), sectors) << bytes;
    }
}

TEST_F(floppy_bios, a_drive_in_40_cylinder_mode_steps_twice) {
    insert("a.fdi", fdi_image(slice(contents, 0, floppy_2dd.size()), floppy_2dd));
    EXPECT_EQ(call(0x1B, {.ax = 0x8E1E}).ah(), 0);
    EXPECT_EQ(phys_read8(0x493), 0xEF);
    EXPECT_EQ(call(0x1B, {.ax = 0x5610, .bx = 512, .cx = 0x0207, .dx = 1, .bp = buffer}).ah(), 0);
    // In this mode, cylinder 7 of the call is cylinder 14 of the image.
    EXPECT_EQ(buffer_bytes(512), slice(contents, floppy_2dd.offset(14, 0, 1), 512));
    EXPECT_EQ(call(0x1B, {.ax = 0x0410}).ah(), 0x01);
}

TEST_F(floppy_bios, an_interrupt_from_the_interface_that_is_switched_off_harms_nothing) {
    // The controller's results are stored from 564h on and may change, so the comparison starts
    // after them.
    const byte_vector after_results = memory_at(0x584, 0x1000);
    call(0x12, {});
    ioport_out8(0xBE, 0);
    // INT 12h and INT 13h belong to the two floppy interfaces. Each is called while no command is
    // pending, and between them port BEh changes the selected interface.
    call(0x13, {});
    EXPECT_EQ(memory_at(0x584, 0x1000), after_results);
}

// ---- Hard disks

class hard_disk_bios : public bios_test {
protected:
    void SetUp() override {
        // Both disks have the same contents, so a test can expect the same of each. They are
        // bootable because start() finds them and boots one; the HLT loop then keeps the machine
        // at 1FC0h, which start() accepts.
        machine_config.HDDFILE[0] = folder.write("ide.hdi", hdi_image(contents));
        machine_config.SCSIHDD[0] = folder.write("scsi.hdd", vhd_image(contents));
        start();
    }

    // 10 cylinders, 4 heads, 16 sectors of 512 bytes
    const byte_vector contents = bootable_noise(small_hard_disk.total_sectors() * 512);
};

TEST_F(hard_disk_bios, both_kinds_of_address_name_the_same_sector) {
    for (const uint16_t unit : {0x00, 0x20}) {
        // The seed differs for each unit and from the disk's own, so data from the wrong place
        // would be noticed.
        const byte_vector data = noise_bytes(1024, unit + 2);
        fill_buffer(data);
        // With bit 7 of AL set, CX and DX are cylinder, head and sector; with it clear, CX is a
        // sector number. Cylinder 7, head 3, sector 15 is (7 * 4 + 3) * 16 + 15 = 511.
        const uint16_t write = 0x0580 | unit, read = 0x0600 | unit, sector = (7 * 4 + 3) * 16 + 15;
        EXPECT_EQ(call(0x1B, {.ax = write, .bx = 1024, .cx = 7, .dx = 0x030F, .bp = buffer}).ah(), 0);

        // A count of 0 is 64 KB, which the segment's end does not stop.
        begin_call(0x1B, {.ax = read, .bx = 0, .cx = uint16_t(sector - 1), .bp = buffer});
        // Must follow begin_call, which points ES at the guest segment. The new segment gives the
        // 64 KB room away from the program and stack, and since ES has changed, the test waits
        // with has_returned instead of end_call, which would reject it.
        cpu_set_real_segment(seg_es, 0x4000);
        ASSERT_TRUE(run_until(has_returned));
        // The read starts one sector before the written data, at 510, so the new bytes belong 512
        // bytes into the buffer.
        byte_vector expected = slice(contents, (sector - 1) * 512, 0x10000);
        std::ranges::copy(data, &expected[512]);
        EXPECT_TRUE(memory_at(0x40000 + buffer, 0x10000) == expected);
    }
}

TEST_F(hard_disk_bios, sense_gives_the_geometry) {
    // BX is the sector size and CX the number of cylinders; DH = 4 is the heads and DL = 10h the
    // sectors a track.
    EXPECT_EQ(call(0x1B, {.ax = 0x8480}), (registers{.ax = 0x0F80, .bx = 512, .cx = 10, .dx = 0x0410}));
    EXPECT_EQ(call(0x1B, {.ax = 0x84A0}), (registers{.ax = 0x00A0, .bx = 512, .cx = 10, .dx = 0x0410}));
    // Command 24h replaces the geometry of a SCSI unit, and sense then returns the values just
    // given.
    call(0x1B, {.ax = 0x24A0, .bx = 1024, .cx = 5000, .dx = 0x0820});
    EXPECT_EQ(call(0x1B, {.ax = 0x84A0}), (registers{.ax = 0x00A0, .bx = 1024, .cx = 5000, .dx = 0x0820}));

    // The largest that a SCSI unit can have, in sectors of a fourth of the size.
    const std::string path =
        folder.write("large.hdd", with_field(vhd_image({}, {65535, 15, 255, 256}), 0x94, 1 << 24));
    ASSERT_TRUE(sxsi_set_device(0x21, sxsi_device::hard_disk) && sxsi_attach_image(0x21, path));
    // The unit was attached while the machine was running, so the SCSI interface is initialised
    // again before the unit is asked for its geometry.
    EXPECT_EQ(call(0x1B, {.ax = 0x03A0}).ah(), 0);
    EXPECT_EQ(call(0x1B, {.ax = 0x84A1}), (registers{.ax = 0x00A1, .bx = 256, .cx = 65535, .dx = 0x0FFF}));
}

TEST_F(hard_disk_bios, statuses) {
    const struct {
        uint16_t ax, cx, dx;
        uint8_t status;
    } cases[] = {
        {0x0680, 0, 16, 0xD0},      // no such sector,
        {0x0680, 0, 0x0400, 0xD0},  // head
        {0x0680, 10, 0, 0xD0},      // or cylinder
        {0x0600, 640, 0, 0xD0},     //
        {0x0180, 0, 0, 0x00},       // verify
        {0x0181, 0, 0, 0x60},       // units without an image
        {0x04A1, 0, 0, 0x60},       //
        {0x03A1, 0, 0, 0x00},       // which can be initialised
        {0x0484, 0, 0, 0x60},       // codes that name no unit
        {0x04A8, 0, 0, 0x60},       //
        {0x0280, 0, 0, 0x40},       // no such command
        {0x0D80, 0, 1, 0x30},       // a format that does not start a track
        {0x8D80, 0, 0, 0xD0},       // only SCSI formats a whole unit
    };
    // The limits are tested at the first value beyond the disk: sector 16, head 4, cylinder 10,
    // and sector number 10 * 4 * 16 = 640.
    for (const auto& [ax, cx, dx, status] : cases) {
        const registers out = call(0x1B, {.ax = ax, .bx = 512, .cx = cx, .dx = dx, .bp = buffer});
        EXPECT_EQ(out.ah(), status) << std::hex << ax;
        EXPECT_EQ(out.carry, status >= 0x20);
    }
    // Neither the verify nor the failed reads may have put anything in the buffer.
    EXPECT_EQ(buffer_bytes(512), byte_vector(512));
}

TEST_F(hard_disk_bios, a_format_fills_one_track_or_a_whole_scsi_unit) {
    constexpr size_t track = 16 * 512;
    EXPECT_EQ(call(0x1B, {.ax = 0x0D80, .cx = 1, .dx = 0x0200}).ah(), 0);
    byte_vector expected = contents;
    // Cylinder 1, head 2 is track 1 * 4 + 2 = 6. Everything around it must stay as it was, in the
    // file as well.
    std::fill_n(&expected[6 * track], track, 0xE5);
    EXPECT_TRUE(read_file(machine_config.HDDFILE[0]) == hdi_image(expected));

    EXPECT_EQ(call(0x1B, {.ax = 0x8DA0}).ah(), 0);
    EXPECT_TRUE(read_file(machine_config.SCSIHDD[0]) == vhd_image(byte_vector(contents.size(), 0xE5)));
}

// An image made elsewhere may have rounded its geometry up or down.
TEST_F(hard_disk_bios, a_whole_unit_format_covers_the_capacity_whatever_the_geometry) {
    // The geometry gives 640 sectors, so one total is larger and the other smaller. The format has
    // to fill exactly the total stored in the header.
    for (const uint32_t total : {700, 600}) {
        SCOPED_TRACE(total);
        const std::string path = folder.write("rounded.hdd", with_field(vhd_image({}), 0x94, total));
        // The unit still holds the image of the round before, so that is detached before the new
        // one is attached.
        sxsi_detach_image(0x21);
        ASSERT_TRUE(sxsi_set_device(0x21, sxsi_device::hard_disk) && sxsi_attach_image(0x21, path));
        const registers out = call(0x1B, {.ax = 0x8DA1});
        EXPECT_EQ(std::tuple(out.ah(), out.carry), std::tuple(0, false));
        EXPECT_TRUE(read_file(path) == with_field(vhd_image(byte_vector(total * 512, 0xE5)), 0x94, total));
    }
}

// Formatting this takes a few steps, with frames in between.
class whole_unit_format : public hard_disk_bios {
protected:
    static constexpr uint8_t unit = 0x21;
    static constexpr hard_disk_layout large_disk{160, 8, 32, 512};
    static constexpr size_t capacity = 160 * 8 * 32 * 512;
    // Values that are easy to recognise, so that a register changed during the long call shows up
    // at its end.
    static constexpr registers call_registers{.ax = 0x8DA1, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC};

    // Writes data for a quarter of the capacity. The file grows as the format proceeds, which
    // makes its size a measure of progress, and each use starts from an unformatted image again.
    void insert_short_image() {
        sxsi_detach_image(unit);
        folder.write("large.hdd", vhd_image(noise_bytes(capacity / 4), large_disk));
        sxsi_set_device(unit, sxsi_device::hard_disk);
        ASSERT_TRUE(sxsi_attach_image(unit, path()));
    }

    std::string path() const { return folder.path("large.hdd"); }

    // The caller is held after a frame, with part of the unit done.
    void begin_format() {
        begin_call(0x1B, call_registers);
        run_frames(1);
        // Both checks are needed to prove an interruption in the middle: the caller is still
        // waiting, and the file, after its 220 bytes of header, is less than half its final size.
        EXPECT_FALSE(has_returned());
        EXPECT_LT(std::filesystem::file_size(path()), 220 + capacity / 2);
    }

    void expect_whole_unit_formatted() {
        registers done = call_registers;
        // AH is 0 for success, AL keeps the unit, and the other registers must be those of the
        // call.
        done.ax = 0x00A1;
        EXPECT_EQ(end_call(), done);
        EXPECT_TRUE(read_file(path()) == vhd_image(byte_vector(capacity, 0xE5), large_disk));
    }
};

TEST_F(whole_unit_format, goes_on_across_frames_through_the_rom_or_the_bios_alone) {
    for (const bool through_rom : {true, false}) {
        SCOPED_TRACE(through_rom);
        insert_short_image();
        // This is the byte that the boot tests find set when a ROM serves device A0h. Clearing it
        // leaves the work to the BIOS itself.
        if (!through_rom) phys_write8(0x4BA, 0);  // no ROM for SCSI disks addressed by sector number
        begin_format();
        expect_whole_unit_formatted();
    }
}

TEST_F(whole_unit_format, starts_again_after_a_state_load_or_a_reset_in_the_middle) {
    insert_short_image();
    begin_format();
    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
    run_frames(1);
    // Replaces the partly formatted image with a fresh one, so continuing from the saved position
    // would leave noise at its beginning.
    insert_short_image();
    ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    expect_whole_unit_formatted();

    insert_short_image();
    begin_format();
    // Resets the machine during the format. The next call gets a fresh image and must cover all of
    // it, so progress from the abandoned call must not carry over.
    start();
    insert_short_image();
    begin_format();
    expect_whole_unit_formatted();
}

TEST_F(hard_disk_bios, the_scsi_device_service_sets_the_callers_flags_through_the_rom) {
    EXPECT_EQ(call(0x1B, {.ax = 0x00C0, .cx = 0x1234}).cx, 0x1234);
    EXPECT_EQ(guest::ah, 0x40);
    // The registers that call() returns leave out the zero flag, so it is read from the processor,
    // which is still halted after the call. INT saved the caller's flags, so the service's result
    // has to survive the return.
    EXPECT_TRUE(cpu_flags() & flag_zf);
}

}  // namespace
