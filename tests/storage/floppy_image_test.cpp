/*
 * Works on image files by sector and track, below the controller's commands, and compares the
 * host's file byte for byte with an image built in memory. The helpers and the drive functions
 * share the global `fdc`, whose mode, density and current id decide what a drive finds, so a test
 * sets these before it reads or formats. A format has two stages, fdd_format_start for the track
 * and then fdd_format_add_id for each sector, with fdc.format_sectors set beforehand. The
 * constants below let tests damage or inspect a D88 file at known places.
 */
#include "storage/blank_image.h"
#include "storage/disk_status.h"
#include "support/host/file.h"
#include "tests/storage/storage_test.h"

namespace {

// Holds a 4-byte file offset for each track, at entry cylinder * 2 + head: cylinder 4, head 1 is
// entry 9. With 164 entries it ends at 32 + 164 * 4 = 688, where the first track begins.
constexpr size_t track_table = 0x20;
constexpr size_t first_track = 688;
// Each sector is a 16-byte header and its data, so a track takes 8320 bytes.
constexpr size_t track_2hd = 8 * (16 + 1024);

struct floppy_images : storage_test {
    floppy_images() { power_on(); }

    std::string insert(unsigned drive, std::string_view name, byte_view image) {
        const std::string path = folder.write(name, image);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed insertion is
        // recorded and the test goes on.
        EXPECT_TRUE(fdd_insert_image(drive, path));
        return path;
    }

    // The file name is fixed, so a test can have only one blank disk at a time.
    std::string insert_blank(unsigned drive, uint8_t media = d88_media_2hd) {
        EXPECT_TRUE(newimg_create_d88(folder.path("blank.d88"), media, "blank"));
        EXPECT_TRUE(fdd_insert_image(drive, folder.path("blank.d88")));
        return folder.path("blank.d88");
    }

    const byte_vector contents = noise_bytes(floppy_2hd.size());
    const byte_vector sector = noise_bytes(1024, 2);
};

TEST_F(floppy_images, a_written_sector_is_in_the_file_at_once_and_nothing_else_changes) {
    // The file called "a" has no extension and d.fdi is a plain image under the name of another
    // format, so the name alone cannot decide how a file is read.
    const struct {
        const char* name;
        decltype(d88_image)* make;
        floppy_layout layout;
    } cases[] = {
        {"a.D88", d88_image, floppy_2hd},          {"a.98d", d88_image, floppy_2dd},
        {"a.d98", d88_image, floppy_144},          {"a.fdi", fdi_image, floppy_2hd},
        {"b.fdi", fdi_image, floppy_2dd},          {"c.fdi", fdi_image, floppy_144},
        {"a.hdm", plain_floppy_image, floppy_2hd}, {"a", plain_floppy_image, floppy_144},
        {"d.fdi", plain_floppy_image, floppy_2hc},
    };
    for (const auto& [name, make, layout] : cases) {
        SCOPED_TRACE(name);
        byte_vector disk = noise_bytes(layout.size());
        const std::string path = insert(1, name, make(disk, layout));
        const sector_id id{76, 1, 7, layout.n};
        const size_t offset = layout.offset(76, 1, 7);

        // The mode suits the layout, but the drive's 1.44 MB flag is the opposite of what the disk
        // needs; flipping that flag is all that makes the sector readable.
        fdc.mode = layout.d88_media == d88_media_2dd ? floppy_mode::dd_640k : floppy_mode::hd_1m;
        fdc.mode_144[1] = layout.d88_media != d88_media_2hd_144;
        EXPECT_TRUE(read_sector(1, id).empty()) << "in the wrong mode";
        fdc.mode_144[1] ^= 1;
        EXPECT_EQ(read_sector(1, id), slice(disk, offset, layout.sector_size()));

        const byte_vector data = slice(sector, 0, layout.sector_size());
        ASSERT_TRUE(write_sector(1, id, data));
        // The same change is made in memory, so comparing the whole file would also show a byte
        // written elsewhere. Nothing is ejected first, so the data cannot be waiting in a buffer.
        std::ranges::copy(data, disk.begin() + offset);
        EXPECT_TRUE(read_file(path) == make(disk, layout));
        EXPECT_EQ(read_sector(1, id), data);
    }
}

TEST_F(floppy_images, a_d88_with_the_older_short_table_is_read_to_its_last_track) {
    byte_vector image = d88_image(contents);
    // Taking out four entries leaves 160 and moves the first track from 688 to 672, so the image's
    // size and each used offset must drop by 16.
    image.erase(image.begin() + first_track - 16, image.begin() + first_track);
    for (size_t field = track_table - 4; field < track_table + 4 * 154;
         field += 4)  // from the image's size on
        write_le<uint32_t>(image, field, read_le<uint32_t>(image, field) - 16);
    insert(0, "old.d88", image);
    // This is the last sector of the image, the first to be lost if the size or the table were
    // misread.
    EXPECT_EQ(read_sector(0, {76, 1, 8, 3}), slice(contents, floppy_2hd.offset(76, 1, 8), 1024));
}

TEST_F(floppy_images, both_kinds_fail_alike_and_give_their_ids_in_turn) {
    insert(0, "a.d88", d88_image(contents));
    insert(1, "a.fdi", fdi_image(contents));
    for (const uint8_t drive : {0, 1}) {
        const auto status_of = [&](sector_id id, uint8_t density = fdc_mfm) {
            read_sector(drive, id, density);
            return fdd_last_status;
        };
        // A track that exists but lacks the sector, size or density gives no_data; a cylinder that
        // is not on the disk gives no_address_mark.
        EXPECT_EQ(status_of({0, 0, 0, 3}), disk_status::no_data);
        EXPECT_EQ(status_of({0, 0, 9, 3}), disk_status::no_data);
        EXPECT_EQ(status_of({0, 0, 1, 2}), disk_status::no_data);
        EXPECT_EQ(status_of({0, 0, 1, 3}, fdc_fm), disk_status::no_data);
        EXPECT_EQ(status_of({77, 0, 1, 3}), disk_status::no_address_mark);
        EXPECT_EQ(status_of({255, 1, 1, 3}), disk_status::no_address_mark);
        // This has to stay the last read, because it leaves the drive on cylinder 4, head 1, whose
        // ids are expected below.
        EXPECT_EQ(status_of({4, 1, 1, 3}, fdc_any_density), disk_status::ok);

        fdc.read_id_index = 0;
        // Ten turns over eight sectors show the wrap: turn 7 gives sector 8 and turn 8 gives
        // sector 1 again.
        for (unsigned turn = 0; turn < 10; ++turn) {
            ASSERT_TRUE(fdd_read_next_id());
            EXPECT_EQ(fdc.id, (sector_id{4, 1, low_byte(turn % 8 + 1), 3}));
        }
        fdc.mf = fdc_fm;
        EXPECT_FALSE(fdd_read_next_id());
    }
}

TEST_F(floppy_images, malformed_images_are_refused) {
    const struct {
        size_t offset;
        uint32_t value;
    } faults[] = {{0x04, 0x20},  {0x08, 4095}, {0x10, 1000},   {0x10, 0},
                  {0x14, 0x408}, {0x18, 1},    {0x1C, 0x4004D}};
    // This disk has to survive each refusal up to the check of its name.
    const std::string held = insert(0, "held.hdm", contents);
    for (const auto [offset, value] : faults) {
        byte_vector image = fdi_image({});
        write_le<uint32_t>(image, offset, value);
        EXPECT_FALSE(fdd_insert_image(0, folder.write("bad.fdi", image))) << offset;
    }
    byte_vector overlapping = fdi_image({});
    write_le<uint32_t>(overlapping, 0x08, 16);
    // Removes 4080 bytes, which is 4096 - 16, so the file's length agrees with the header size of
    // 16 written above. What remains wrong is that the sectors would begin inside the 32 bytes of
    // header fields.
    overlapping.erase(overlapping.begin() + 32, overlapping.begin() + 4096 + 16);
    EXPECT_FALSE(fdd_insert_image(0, folder.write("overlapping.fdi", overlapping)))
        << "sectors over the header";
    EXPECT_FALSE(fdd_insert_image(0, folder.write("odd.hdm", sector)));
    EXPECT_FALSE(fdd_insert_image(0, folder.path()));
    EXPECT_FALSE(fdd_insert_image(4, held));
    EXPECT_EQ(fdd_drive_name(0), held);

    // One byte less than a header with its full track table. Unlike the refusals above, this one
    // leaves the drive empty.
    EXPECT_FALSE(fdd_insert_image(0, folder.write("short.d88", byte_vector(687))));
    EXPECT_FALSE(fdd_has_image(0));
}

TEST_F(floppy_images, a_write_that_the_host_refuses_fails_and_is_not_read_back) {
    // The handles must stay open for the whole test, since they are what makes the host refuse the
    // writes. Each disk is inserted before its file is opened here.
    const hostfile read_by_another_program[] = {hostfile_open_read(insert(0, "a.d88", d88_image(contents))),
                                                hostfile_open_read(insert(1, "a.hdm", contents))};
    for (const uint8_t drive : {0, 1}) {
        EXPECT_FALSE(write_sector(drive, {0, 0, 1, 3}, sector));
        EXPECT_EQ(fdd_last_status, disk_status::no_data);
        EXPECT_EQ(read_sector(drive, {0, 0, 1, 3}), slice(contents, 0, 1024));
    }
    EXPECT_EQ(format_track(0, 0, 0), 0x0240);
}

TEST_F(floppy_images, a_disk_inserted_over_another_shares_nothing_with_it) {
    insert(0, "old.d88", d88_image(contents));
    ASSERT_TRUE(write_sector(0, {0, 0, 1, 3}, sector));
    // Leaves a format begun on the old disk. It has to end with that disk, or the next id and the
    // eject would put a track into the new file.
    ASSERT_TRUE(fdd_format_start());

    const std::string path = insert(0, "new.d88", d88_image({}));
    EXPECT_FALSE(fdd_format_add_id({0, 0, 1, 3}));
    EXPECT_EQ(read_sector(0, {0, 0, 1, 3}), byte_vector(1024));
    fdd_eject_image(0);
    EXPECT_TRUE(read_file(path) == d88_image({}));
}

TEST_F(floppy_images, a_file_that_was_replaced_under_the_drive_is_not_written_at_the_old_places) {
    insert(0, "a.d88", d88_image(contents));
    // Makes the drive look up this track in the old file before the file is replaced.
    ASSERT_FALSE(read_sector(0, {1, 0, 1, 3}).empty());
    const byte_vector other = d88_image({}, floppy_2hc);
    const std::string path = folder.write("a.d88", other);
    EXPECT_FALSE(write_sector(0, {1, 0, 1, 3}, sector));
    EXPECT_EQ(format_track(0, 1, 0), 0x0240);
    EXPECT_EQ(format_track(0, 1, 0), 0x0240) << "nor does a failed format make the drive take the new file";
    EXPECT_TRUE(read_file(path) == other);

    insert(1, "a.hdm", contents);
    // The file now has 1024 bytes, while the sector belongs at 2 * 8 * 1024 = 16384; a write there
    // would lengthen the file.
    const std::string shorter = folder.write("a.hdm", sector);
    EXPECT_FALSE(write_sector(1, {1, 0, 1, 3}, sector));
    EXPECT_TRUE(read_file(shorter) == sector);
}

TEST_F(floppy_images, d88_sectors_keep_their_own_size_and_status_and_stay_inside_their_track) {
    byte_vector image = d88_image(contents);
    // The header of sector 8 on the first track, at 688 + 7 * 1040 = 7968. Adding track_2hd gives
    // that of sector 8 under head 1.
    const size_t last_header = first_track + 7 * (16 + 1024);
    image[last_header + 0x08] = 0xB0;
    // Only 100 bytes count as stored, though the id promises 1024; the rest must read as zeros.
    write_le<uint16_t>(image, last_header + 0x0E, 100);
    image[last_header + track_2hd + 0x03] = 4;  // on the next track, one of 2,048 bytes with room for half
    write_le<uint16_t>(image, last_header + track_2hd + 0x04, 40);
    write_le<uint16_t>(image, last_header + track_2hd + 0x0E, 2048);
    const std::string path = insert(0, "odd.d88", image);

    byte_vector padded = slice(contents, 7 * 1024, 100);
    padded.resize(1024);
    EXPECT_EQ(read_sector(0, {0, 0, 8, 3}), padded);
    EXPECT_EQ(fdd_last_status, 0xB0);
    // Writing 2048 bytes here would run 1024 bytes into the track of cylinder 1.
    EXPECT_FALSE(write_sector(0, {0, 1, 8, 4}, sector));
    // Sector 9 must not be found, whatever number of sectors a header claims, because the next
    // bytes belong to another track.
    EXPECT_TRUE(read_sector(0, {0, 1, 9, 3}).empty());
    EXPECT_TRUE(read_file(path) == image);
}

TEST_F(floppy_images, a_blank_d88_is_formatted_out_of_order_while_another_is_read) {
    const std::string path = insert_blank(0);
    const std::string other = insert(1, "other.d88", d88_image(contents));
    for (unsigned turn = 0; turn < 154; ++turn) {
        // 37 and 154 have no common factor, so each track comes up exactly once. 50 and 154 are
        // even, so the parity of turn * 37 is that of the track and gives its head: turn 3 is
        // track 161 % 154 = 7, cylinder 3, head 1.
        const uint8_t cylinder = (turn * 37 + 50) % 154 / 2, head = turn * 37 % 2;
        address_sector(0, {cylinder, head, 0, 3});
        fdc.format_sectors = 8;
        ASSERT_TRUE(fdd_format_start());
        for (uint8_t r = 1; r <= 8; ++r) {
            // Reading from drive 1 between two ids changes the current drive and id, so the format
            // must keep its own state and drive 0 is addressed again below.
            ASSERT_EQ(read_sector(1, {r, 0, 1, 3}), slice(contents, floppy_2hd.offset(r, 0, 1), 1024));
            address_sector(0, {cylinder, head, r, 3});
            ASSERT_TRUE(fdd_format_add_id(fdc.id));
        }
        for (uint8_t r = 1; r <= 8; ++r) {
            const byte_vector data = slice(contents, floppy_2hd.offset(cylinder, head, r), 1024);
            ASSERT_TRUE(write_sector(0, {cylinder, head, r, 3}, data));
        }
    }
    // Although the tracks were formatted out of order, the file must equal one that holds them in
    // order.
    byte_vector expected = d88_image(contents);
    EXPECT_TRUE(read_file(other) == expected);
    std::ranges::copy(std::string_view("blank"), expected.begin());
    // 688 + 154 * 8320 bytes.
    EXPECT_EQ(read_file(path).size(), 1'281'968u);
    EXPECT_TRUE(read_file(path) == expected);
    ASSERT_TRUE(fdd_insert_image(0, path));
    EXPECT_EQ(read_sector(0, {40, 1, 3, 3}), slice(contents, floppy_2hd.offset(40, 1, 3), 1024));
}

TEST_F(floppy_images, a_2d_disk_is_read_and_formatted_at_every_second_cylinder) {
    const std::string path = insert_blank(0, d88_media_2d);
    fdc.mode = floppy_mode::dd_640k;
    fdc.format_sectors = 1;
    const auto format_at = [](uint8_t cylinder) {
        address_sector(0, {cylinder, 1, 1, 0}, fdc_fm);
        // The fill byte is the cylinder number, so a later read shows which format it came from.
        fdc.format_fill = cylinder;
        return fdd_format_start() && fdd_format_add_id(fdc.id);
    };
    EXPECT_TRUE(format_at(4));
    // The drive's cylinder 4 is the disk's cylinder 2, so head 1 is entry 2 * 2 + 1 = 5. As the
    // first track formatted, it lies at first_track.
    EXPECT_EQ(read_le<uint32_t>(read_file(path), track_table + 4 * 5), first_track);
    EXPECT_TRUE(format_at(2));
    EXPECT_FALSE(format_at(3));

    EXPECT_EQ(read_sector(0, {4, 1, 1, 0}, fdc_fm), byte_vector(128, 4));
    EXPECT_EQ(read_sector(0, {2, 1, 1, 0}, fdc_fm), byte_vector(128, 2));
    EXPECT_TRUE(read_sector(0, {2, 1, 1, 0}, fdc_mfm).empty());
}

TEST_F(floppy_images, a_growing_track_harms_neither_later_disks_in_the_file_nor_a_second_drive) {
    byte_vector image = d88_image(contents);
    // Stands for a second disk that follows the first in the same file.
    append_bytes(image, sector);
    const std::string path = insert(0, "two.d88", image);
    ASSERT_TRUE(fdd_insert_image(1, path));

    for (const uint8_t cylinder : {76, 77, 0}) EXPECT_EQ(format_track(0, cylinder, 1, 12), 0x0004);
    const byte_vector grown = read_file(path);
    // Cylinders 76 and 0 grow from eight sectors to ten, and cylinder 77 is new with ten: 2 + 2 +
    // 10 = 14. The last two of the twelve are dropped without an error.
    EXPECT_EQ(grown.size(), image.size() + 14 * (16 + 1024)) << "ten sectors fit on a track";
    // The size field must grow with the tracks, because it tells where the next disk begins.
    EXPECT_EQ(slice(grown, read_le<uint32_t>(grown, 0x1C), SIZE_MAX), sector);
    EXPECT_EQ(read_sector(1, {76, 0, 8, 3}), slice(contents, floppy_2hd.offset(76, 0, 8), 1024));
    EXPECT_EQ(read_sector(1, {77, 1, 10, 3}), byte_vector(1024, 0xE5));
}

TEST_F(floppy_images, a_track_that_shares_its_offset_is_given_room_of_its_own) {
    byte_vector image = d88_image(contents);
    // Entry 160 is cylinder 80, head 0, and now points to the track of cylinder 0; formatting in
    // place would destroy that one.
    write_le<uint32_t>(image, track_table + 4 * 160, first_track);
    insert(0, "shared.d88", image);
    EXPECT_EQ(format_track(0, 80, 0), 0);
    EXPECT_EQ(read_sector(0, {0, 0, 1, 3}), slice(contents, 0, 1024));
    EXPECT_EQ(read_sector(0, {80, 0, 1, 3}), byte_vector(1024, 0xE5));
}

TEST_F(floppy_images, a_format_that_writes_no_track_leaves_the_file_as_it_was) {
    byte_vector broken = d88_image(contents);
    // Entry 9 is cylinder 4, head 1, and now points beyond the end of the file.
    write_le<uint32_t>(broken, track_table + 4 * 9, broken.size() + 1);
    const std::string broken_path = insert(1, "broken.d88", broken);
    // The low byte also names the place: 0x40 with 4 for head 1 and 1 for the drive.
    EXPECT_EQ(format_track(1, 4, 1), 0x0245);
    EXPECT_TRUE(read_file(broken_path) == broken);

    insert(1, "fixed.hdm", contents);
    EXPECT_EQ(format_track(1, 0, 0), 0x0241);

    const std::string path = insert_blank(0);
    const byte_vector blank = read_file(path);
    // Cylinder 82 would need entry 164, and the last one is 163.
    EXPECT_EQ(format_track(0, 82, 0), 0x0240);
    EXPECT_EQ(format_track(0, 0, 0, 8, 7), 0x0240) << "the DMA count ends early";
    // Size code 7 means 128 << 7 = 16384 bytes. The format reports success but stores nothing.
    address_sector(0, {0, 0, 1, 7});
    fdc.format_sectors = 1;
    EXPECT_TRUE(fdd_format_start() && fdd_format_add_id(fdc.id)) << "a sector too long for any track";
    EXPECT_EQ(read_file(path), blank);
}

}  // namespace
