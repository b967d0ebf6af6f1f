/*
 * Follows disk and CD images from creation or a hand-built header, through attaching them to a
 * unit code, to sector reads, writes and track formats, and compares the outcome with the bytes of
 * the host file. Tests either attach an image directly through the fixture's helper, or name it to
 * the drive manager and let a power-on attach it. The hard disk codes from 0x20 up belong to SCSI,
 * the low ones to SASI or IDE. Units are shared state outside the fixture, so attaching to a code
 * first drops what it held.
 */
#include "cpu/cpu.h"
#include "storage/blank_image.h"
#include "storage/disk/sxsi.h"
#include "storage/drive_manager.h"
#include "tests/storage/storage_test.h"

namespace {

struct units : storage_test {
    // Googletest builds a new fixture for each test, so the machine is powered on again before
    // every test body.
    units() { power_on(); }

    // Detaching first lets a table of cases reuse one code. If the unit refuses the device kind,
    // the && skips the attach, and the caller sees the same false as for a refused image.
    static bool attach(uint8_t code, const std::string& path, sxsi_device kind = sxsi_device::hard_disk) {
        sxsi_detach_image(code);
        return sxsi_set_device(code, kind) && sxsi_attach_image(code, path);
    }

    // Empty when the read fails.
    static byte_vector read(uint8_t code, uint32_t sector, size_t length) {
        // Comparing the result with non-empty expected bytes also checks the status, since a
        // failed read gives no bytes. With a length of zero the two outcomes would look alike.
        byte_vector bytes(length);
        return sxsi_read_sectors(code, sector, bytes) == disk_status::ok ? bytes : byte_vector();
    }

    // The 1,024 bytes make four sectors of 256 or two of 512, but only half a CD sector. Not
    // const, because some tests also read into it.
    byte_vector data = noise_bytes(1024);
};

TEST_F(units, every_blank_hard_disk_has_its_size_and_boot_sector_and_keeps_what_is_written) {
    // The size argument differs by format: 41 gives a THD 41 * 15 = 615 cylinders, while 6 gives
    // an HDI that same geometry. THD and VHD files start as data_offset plus 1,024 bytes and grow
    // when written; NHD and HDI files have their full length at once, as in 512 + 75 * 8 * 17 *
    // 512 = 5,222,912.
    const struct {
        const char* name;
        decltype(newimg_create_thd)* create;
        unsigned size, too_large;
        uint8_t code;
        size_t file_size, data_offset;
        uint32_t sector_size, total_sectors;
        uint8_t drive_type;
    } cases[] = {
        {"a.thd", newimg_create_thd, 41, 257, 0x00, 1'280, 256, 256, 615 * 8 * 33, 6},
        {"a.NHD", newimg_create_nhd, 5, 513, 0x01, 5'222'912, 512, 512, 75 * 8 * 17, 15},
        {"a.hdi", newimg_create_hdi, 6, 7, 0x03, 41'568'256, 4096, 256, 615 * 8 * 33, 6},
        {"a.hdd", newimg_create_vhd, 40, 513, 0x27, 1'244, 220, 256, 40 * 4096, 15},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string path = folder.path(each.name);
        EXPECT_FALSE(each.create(path, each.too_large));
        ASSERT_TRUE(each.create(path, each.size));
        EXPECT_EQ(std::filesystem::file_size(path), each.file_size);
        EXPECT_FALSE(attach(each.code ^ sxsi_scsi, path)) << "on the other interface";
        ASSERT_TRUE(attach(each.code, path));
        EXPECT_EQ(sxsi_unit_get(each.code)->drive_type, each.drive_type);

        const byte_vector boot = read(each.code, 0, each.sector_size);
        EXPECT_EQ(text_of_bytes(boot).substr(4, 4), "IPL1");
        EXPECT_EQ(read_le<uint16_t>(boot, each.sector_size - 2), 0xAA55);

        // The last start from which all of data still fits: 162,360 - 4 = 162,356 for the THD,
        // 10,200 - 2 = 10,198 for the NHD.
        const uint32_t last = each.total_sectors - data.size() / each.sector_size;
        EXPECT_EQ(sxsi_write_sectors(each.code, last, data), disk_status::ok);
        EXPECT_EQ(sxsi_write_sectors(each.code, each.total_sectors, data), disk_status::equipment_check);
        // Only the host files are closed. The units stay attached, so the read below has to open
        // the image again.
        sxsi_close_handles();
        // SIZE_MAX takes everything to the end of the file, so this also fails if the refused
        // write at total_sectors had appended something.
        EXPECT_EQ(slice(read_file(path), each.data_offset + last * each.sector_size, SIZE_MAX), data);
        // A read costs the guest CPU one clock per byte, so nothing else that uses clocks may come
        // between the two samples.
        const int32_t clocks = cpu_clocks_left;
        EXPECT_EQ(read(each.code, last, data.size()), data);
        EXPECT_EQ(clocks - cpu_clocks_left, 1024);
        // Starting one sector later puts the final sector past the end. A read reports this as
        // bad_cylinder, where a write gives equipment_check.
        EXPECT_EQ(sxsi_read_sectors(each.code, last + 1, data), disk_status::bad_cylinder);

        const uint32_t track = sxsi_unit_get(each.code)->sectors, last_track = each.total_sectors - track;
        EXPECT_EQ(sxsi_format_track(each.code, last_track), disk_status::ok);
        EXPECT_EQ(read(each.code, last_track, track * each.sector_size),
                  byte_vector(track * each.sector_size, 0xE5));
        // The write at the end has already stretched the short files to full length, and
        // formatting the last track must not add to that.
        EXPECT_EQ(std::filesystem::file_size(path), each.data_offset + each.total_sectors * each.sector_size);
        // The failed read above had data as its destination, so the next case gets its pattern
        // anew.
        data = noise_bytes(1024);
    }
}

TEST_F(units, a_blank_disk_boots_through_either_built_in_rom_and_says_that_it_is_not_formatted) {
    ASSERT_TRUE(newimg_create_hdi(folder.path("a.hdi"), 0) && newimg_create_hdi(folder.path("b.hdi"), 0) &&
                newimg_create_vhd(folder.path("a.hdd"), 2));
    machine_config.ITF_WORK = false;
    for (const bool is_scsi : {false, true}) {
        // An empty name leaves the drive out, so each pass offers disks on one interface only. The
        // names take effect at the power_on below.
        drivemgr_set_hd_name(0, is_scsi ? "" : folder.path("a.hdi"));
        drivemgr_set_hd_name(1, is_scsi ? "" : folder.path("b.hdi"));
        drivemgr_set_hd_name(0x20, is_scsi ? folder.path("a.hdd") : "");
        power_on();
        run_frames(20);
        EXPECT_EQ(phys_read8(0x0584), is_scsi ? 0xA0 : 0x80) << "the boot device";
        // Text memory holds the JIS row less 0x20 in the low byte and the column in the high byte:
        // 0x2433 becomes 0x3304. The next check is 160 bytes on, one line of 80 two-byte cells.
        EXPECT_EQ(phys_read16(mem::text_codes), 0x3304) << "こ";
        EXPECT_EQ(phys_read16(mem::text_codes + 160), 0x4705) << "デ";
    }
}

TEST_F(units, headers_that_no_disk_of_its_interface_can_have_are_refused_and_left_alone) {
    // 16384 * 16 * 64 is 1 << 24, so the last sector number is 0xFFFFFF.
    constexpr hard_disk_layout largest{16384, 16, 64, 512};  // every sector the BIOS can number
    constexpr hard_disk_layout claims_terabytes{65535, 255, 255, 512};
    const struct {
        const char* name;
        byte_vector image;
        uint8_t code = 0;
    } cases[] = {
        {"no cylinders.thd", thd_image({}, 0)},
        {"4 GB.thd", thd_image({}, 65535)},
        {"2 TB.nhd", nhd_image({}, claims_terabytes)},
        {"4 TB.hdi", hdi_image({}, {65535, 255, 255, 1024})},
        {"too many cylinders.hdi", hdi_image({}, {65536, 4, 16, 512})},
        {"too many heads.hdi", hdi_image({}, {10, 256, 16, 512})},
        {"no sectors.hdi", hdi_image({}, {10, 4, 0, 512})},
        {"sectors of nothing.hdi", hdi_image({}, {10, 4, 16, 0})},
        {"odd sectors.hdi", hdi_image({}, {10, 4, 16, 500})},
        {"long sectors.nhd", nhd_image({}, {10, 4, 16, 1024})},
        {"one sector too many.nhd", nhd_image({}, {largest.cylinders + 1, 16, 64, 512})},
        {"data over the header.hdi", with_field(hdi_image({}), 0x08, 16)},
        {"data over the header.nhd", with_field(nhd_image({}), 0x110, 256)},
        {"data at 4 GB.nhd", with_field(nhd_image({}), 0x110, 0xFFFFFFFF)},
        {"data at 2 GB.hdi", with_field(hdi_image({}), 0x08, 0x80000000)},
        {"data beyond the file.hdi", with_field(hdi_image({}, {1, 1, 1, 512}), 0x08, 8 * kilobyte)},
        {"data far into the file.nhd", with_field(nhd_image(noise_bytes(megabyte)), 0x110, 512 * kilobyte)},
        {"no signature.nhd", hdi_image({})},
        {"2 KB sectors.hdd", vhd_image({}, {10, 4, 16, 2048}), 0x20},
        {"1 TB.hdd", with_field(vhd_image({}, {65535, 15, 255, 256}), 0x94, 0xFFFFFFFF), 0x20},
        {"more sectors than numbers.hdd", with_field(vhd_image({}), 0x94, 1 << 24 | 1), 0x20},
        {"no sectors at all.hdd", with_field(vhd_image({}), 0x94, 0), 0x20},
        {"more heads than the scsi bios keeps.hdd", vhd_image({}, {64, 16, 32, 512}), 0x20},
    };
    for (const auto& [name, image, code] : cases) {
        const std::string path = folder.write(name, image);
        EXPECT_FALSE(attach(code, path)) << name;
        // A refused image must leave the unit without a medium, so the write fails before it can
        // reach the file compared below.
        EXPECT_EQ(sxsi_write_sectors(code, 0, data), disk_status::not_ready) << name;
        EXPECT_TRUE(read_file(path) == image) << name;
    }
    EXPECT_EQ(sxsi_format_track(0x04, 0), disk_status::not_ready);
    EXPECT_EQ(sxsi_unit_get(0x28), nullptr);

    // The accepted side of the limits: exactly 1 << 24 sectors on either interface, 1,024-byte
    // sectors on SCSI though the NHD with them was refused, and HDI data that starts later than
    // usual.
    ASSERT_TRUE(attach(0, folder.write("a.nhd", nhd_image({}, largest))));
    EXPECT_EQ(sxsi_write_sectors(0, largest.total_sectors() - 1, slice(data, 0, 512)), disk_status::ok);
    ASSERT_TRUE(attach(0x20, folder.write("a.hdd", vhd_image({}, {32768, 8, 64, 1024}))));
    ASSERT_TRUE(
        attach(0x20, folder.write("b.hdd", with_field(vhd_image({}, {65535, 15, 255, 256}), 0x94, 1 << 24))));
    ASSERT_TRUE(attach(1, folder.write("b.hdi", with_field(hdi_image({}), 0x08, 64 * kilobyte))));
}

TEST_F(units, a_write_to_a_short_image_ends_with_its_last_sector) {
    const std::string path = folder.path("a.thd");
    ASSERT_TRUE(newimg_create_thd(path, 5));
    ASSERT_TRUE(attach(0, path));
    constexpr uint32_t sectors = 5 * 15 * 8 * 33;
    // Only the first of the four sectors fits. It is stored although the call reports an error,
    // and the file ends at 256 + 19,800 * 256 bytes.
    EXPECT_EQ(sxsi_write_sectors(0, sectors - 1, data), disk_status::equipment_check);
    EXPECT_EQ(std::filesystem::file_size(path), 256 + sectors * 256);
    EXPECT_EQ(read(0, sectors - 1, 256), slice(data, 0, 256));
    EXPECT_EQ(sxsi_write_sectors(0, 200, data), disk_status::ok);
    EXPECT_EQ(read(0, 200, 1024), data);
}

TEST_F(units, a_sector_beyond_four_gigabytes_is_not_the_first_one_again) {
    // 0x800000 * 512 is exactly 1 << 32, so an offset cut to 32 bits would land on sector 0.
    constexpr uint32_t far_sector = 0x800000;
    ASSERT_TRUE(attach(0, folder.write("large.nhd", nhd_image(data, {10000, 16, 63, 512}))));
    // The geometry allows this sector but the file is still too short to hold it, so the read
    // fails until the format extends the file.
    EXPECT_TRUE(read(0, far_sector, 512).empty());
    EXPECT_EQ(sxsi_format_track(0, far_sector), disk_status::ok);
    EXPECT_EQ(read(0, far_sector, 63 * 512), byte_vector(63 * 512, 0xE5));
    EXPECT_EQ(read(0, 0, 1024), data);
}

TEST_F(units, formatting_stops_at_the_end_of_the_medium) {
    byte_vector image = hdi_image(data);
    const std::string path = folder.write("a.hdi", image);
    ASSERT_TRUE(attach(0, path));
    // Formatting starts at the given sector, not at the start of its track, so here just one
    // sector is filled.
    EXPECT_EQ(sxsi_format_track(0, small_hard_disk.total_sectors() - 1), disk_status::ok);
    EXPECT_EQ(sxsi_format_track(0, small_hard_disk.total_sectors()), disk_status::equipment_check);
    std::fill_n(image.rbegin(), small_hard_disk.sector_size, 0xE5);
    EXPECT_TRUE(read_file(path) == image);
}

TEST_F(units, an_image_that_cannot_be_written_or_reopened_says_so) {
    const std::string path = folder.write("a.hdi", hdi_image(data));
    // Must come before the attach, so that the image is opened without write permission; attaching
    // and reading still have to work.
    make_read_only(path);
    ASSERT_TRUE(attach(0, path));
    EXPECT_EQ(sxsi_write_sectors(0, 0, byte_vector(512)), disk_status::not_writable);
    EXPECT_EQ(sxsi_format_track(0, 0), disk_status::not_writable);
    EXPECT_EQ(read(0, 0, 1024), data);
    // Without this the read below could be served from a file that is already open, and the
    // removal would go unnoticed.
    sxsi_close_handles();
    std::filesystem::remove(path);
    EXPECT_EQ(sxsi_read_sectors(0, 0, data), disk_status::not_ready);
}

TEST_F(units, cd_sectors_are_the_same_from_iso_raw_and_cue) {
    const byte_vector iso = iso_image(noise_bytes(20 * 2048));
    folder.write("a b.bin", raw_cd_image(iso));
    const std::string sheet =
        folder.write("a.CUE",
                     "FILE \"a b.bin\" BINARY\r\n  track 01 MODE1/2352\r\n  INDEX 01 0:02:00\r\n"
                     "  TRACK 02 AUDIO\r\n  INDEX 00 10:00:00\r\n  INDEX 01 10:02:03\r\n");
    for (const std::string& path : {folder.write("a.iso", iso), folder.path("a b.bin"), sheet}) {
        ASSERT_TRUE(attach(0x22, path, sxsi_device::cd_rom)) << path;
        sxsi_close_handles();
        // 5,000 bytes are two whole sectors and 904 bytes of a third, so a read may end inside a
        // sector.
        EXPECT_EQ(read(0x22, 15, 5000), slice(iso, 15 * 2048, 5000));
        EXPECT_EQ(sxsi_read_sectors(0x22, 20, data), disk_status::equipment_check);
        EXPECT_EQ(sxsi_write_sectors(0x22, 0, data), disk_status::not_ready);
    }
    EXPECT_EQ(sxsi_unit_get(0x22)->drive_type, 0x30);
    // The sheet was attached last, so these are its tracks. At 75 frames a second, 10:00:00 is
    // 45,000 and 10:02:03 is 45,000 + 150 + 3. The first track is listed at 0 despite its 0:02:00,
    // and the lead-out, 0xAA, at the 20 sectors of the file.
    EXPECT_THAT(sxsi_unit_get(0x22)->cd->tracks,
                ElementsAre(cd_track{0x14, 1, 0}, cd_track{0x10, 2, 45000}, cd_track{0x10, 2, 45153},
                            cd_track{0x10, 0xAA, 20}));

    // One byte less leaves no whole number of 2,048-byte sectors.
    EXPECT_FALSE(attach(0x22, folder.write("cut.iso", slice(iso, 0, iso.size() - 1)), sxsi_device::cd_rom));
    EXPECT_FALSE(attach(0x22, folder.write("no file.cue", "TRACK 01 AUDIO"), sxsi_device::cd_rom));
}

TEST_F(units, a_reset_attaches_the_named_disks_without_gaps_and_fits_their_adapters) {
    const std::string a = folder.write("a.hdi", hdi_image({}, sasi_5mb_disk));
    const std::string b = folder.write("b.thd", thd_image({}, 310));
    const std::string c = folder.write("c.nhd", nhd_image({}));
    // A lone second disk moves up to unit 0. The SASI interface is expected only for a and b
    // together, in either order; pairing a with c gives IDE for both, as does having no disk.
    const struct {
        std::string first, second, unit_0, unit_1;
        bool is_sasi;
    } resets[] = {{a, b, a, b, true},
                  {b, a, b, a, true},
                  {"", a, a, "", false},
                  {a, c, a, c, false},
                  {"", "", "", "", false}};
    for (const auto& each : resets) {
        drivemgr_set_hd_name(0, each.first);
        drivemgr_set_hd_name(1, each.second);
        power_on();
        EXPECT_EQ(sxsi_unit_path(0), each.unit_0);
        EXPECT_EQ(sxsi_unit_path(1), each.unit_1);
        EXPECT_EQ(pccore_config.disk_interfaces, each.is_sasi ? interface_sasi : interface_ide);
    }
    drivemgr_set_hd_name(0x23, folder.write("d.hdd", vhd_image({})));
    power_on();
    // The disk named for 0x23 is attached as the first SCSI unit, while the drive manager keeps
    // the name under 0x23.
    EXPECT_EQ(sxsi_unit_path(0x20), drivemgr_get_hd_name(0x23));
    EXPECT_EQ(pccore_config.disk_interfaces, interface_ide | interface_scsi);
}

TEST_F(units, a_state_brings_its_images_back_and_a_check_names_those_that_changed) {
    const std::string floppy = folder.write("a.d88", d88_image({}));
    const std::string disk = folder.write("a.hdi", hdi_image(data));
    const std::string cd = folder.write("a.iso", iso_image(data));
    ASSERT_TRUE(fdd_insert_image(1, floppy, floppy_format::d88, true) && attach(1, disk) &&
                attach(0x25, cd, sxsi_device::cd_rom));
    save_state();
    // Clears the drives first, so that what is found after loading must come from the state.
    fdd_eject_image(1);
    sxsi_set_device(0x25, sxsi_device::none);
    power_on();

    ASSERT_EQ(load_state(), statefile_ok);
    EXPECT_TRUE(fdd_is_protected(1));
    EXPECT_EQ(read(1, 0, 1024), data);
    EXPECT_EQ(read(0x25, 0, 1024), data);
    std::string messages;
    EXPECT_EQ(statefile_check(folder.path("state"), messages), statefile_ok);

    // Only the time stamp changes, not the contents, and that is enough to be reported as updated.
    for (const std::string& path : {disk, cd}) std::filesystem::last_write_time(path, {});
    std::filesystem::remove(floppy);
    EXPECT_EQ(statefile_check(folder.path("state"), messages), statefile_image_changed);
    // Floppy and SASI numbers count from one, so drive 1 is FDD2 and code 1 is SASI2, while 0x25
    // keeps its own number as SCSI5. The earlier check used the same string and must have left no
    // text in it.
    EXPECT_EQ(messages, "FDD2: not found\nSASI2: updated\nSCSI5: updated\n");
}

}  // namespace
