/*
 * Drives the emulated floppy controller as a guest would, with command bytes, I/O ports, DMA
 * channel 2 and passing clocks, and checks the result bytes, guest memory and the image file. The
 * fixture powers the machine on and puts a disk of known noise in drive 1. A result that comes
 * with an interrupt exists only after clocks have passed, so the tests wait before asking for it.
 * The write test repeats its changes in `contents` and compares the whole file with that. The last
 * two tests call the drive manager and the seek sound directly.
 */
#include "machine/core/event.h"
#include "machine/core/pic.h"
#include "machine/core/wiring.h"
#include "storage/drive_manager.h"
#include "storage/floppy/seek_sound.h"
#include "tests/harness/memory_sound.h"
#include "tests/storage/storage_test.h"

namespace {

constexpr uint8_t sense_interrupt = 0x08;

struct floppy_controller : storage_test {
    floppy_controller() {
        machine_config.USE144FD = true;
        power_on();
        fdd_insert_image(1, path);
        ioport_out8(0x94, 0x10);
    }

    static bool is_requested(unsigned line) { return bit_is_set(pic.slave.irr, line - 8); }

    // The 512 clocks let the interrupt arrive; without them the controller would still answer
    // 0x80, as if nothing had happened.
    static byte_vector sense_after_interrupt() {
        pass_clocks(512);
        return fdc_command({sense_interrupt});
    }

    // Sectors 2 to 3 of head 1, with DMA set up for `length` bytes.
    static byte_vector transfer(uint8_t command, uint8_t direction, uint16_t length) {
        program_dma(2, direction, length);
        // 0x05 is drive 1 with the head bit, 4, added. Size code 3 means 128 << 3 = 1024 bytes, so
        // the two sectors hold 2048 bytes and `length` may end the transfer earlier or ask for
        // more.
        return fdc_command({command, 0x05, 0, 1, 2, 3, 3, 0x35, 0xFF});
    }

    // The order of these members matters: `path` is written from `contents`, and both exist before
    // the constructor's body inserts the disk.
    byte_vector contents = noise_bytes(floppy_2hd.size());
    const std::string path = folder.write("disk.d88", d88_image(contents));
    const size_t second_sector = floppy_2hd.offset(0, 1, 2);
};

TEST_F(floppy_controller, a_seek_is_reported_once_and_only_after_its_interrupt) {
    fdc_command({0x0F, 0x05, 5});
    EXPECT_THAT(fdc_command({sense_interrupt}), ElementsAre(0x80));
    EXPECT_FALSE(is_requested(irq_floppy_1m));
    // 0x25 is 0x20 for the finished seek, 4 for head 1 and 1 for the drive; the second byte is the
    // cylinder reached.
    EXPECT_THAT(sense_after_interrupt(), ElementsAre(0x25, 5));
    EXPECT_TRUE(is_requested(irq_floppy_1m));
    EXPECT_THAT(fdc_command({sense_interrupt}), ElementsAre(0x80));
    EXPECT_THAT(fdc_command({0x4A, 0x01}), ElementsAre(0x01, 0, 0, 5, 0, 1, 3));

    fdc_command({0x07, 0});
    EXPECT_THAT(sense_after_interrupt(), ElementsAre(0x28, 0)) << "an empty drive";
    fdc_command({0x0F, 0, 9});
    fdc_command({0x07, 2});
    // One wait completes both commands, and each drive keeps its own result: drive 2 answers
    // first, then drive 0 with no further wait.
    EXPECT_THAT(sense_after_interrupt(), ElementsAre(0x6A, 0)) << "no drive";
    EXPECT_THAT(fdc_command({sense_interrupt}), ElementsAre(0x68, 0));
}

TEST_F(floppy_controller, reading_by_dma_ends_at_the_terminal_count_or_the_last_sector) {
    // The count runs out with sector 2, and the result names sector 3 as the next. With 1500 bytes
    // it runs out 476 bytes into sector 3, and the result still names 3.
    EXPECT_THAT(transfer(0x46, dma_mode_to_memory, 1024), ElementsAre(0x05, 0, 0, 0, 1, 3, 3));
    EXPECT_EQ(guest_bytes(dma_address, 1024), slice(contents, second_sector, 1024));
    EXPECT_THAT(transfer(0x46, dma_mode_to_memory, 1500), ElementsAre(0x05, 0, 0, 0, 1, 3, 3));
    // The sectors supply only 2048 of the 4096 bytes, so the command ends abnormally and names
    // sector 4, and memory beyond them stays zero.
    EXPECT_THAT(transfer(0x46, dma_mode_to_memory, 4096), ElementsAre(0x45, 0x80, 0, 0, 1, 4, 3));
    EXPECT_EQ(guest_bytes(dma_address, 2048), slice(contents, second_sector, 2048));
    EXPECT_EQ(phys_read32(dma_address + 2048), 0u);

    program_dma(2, dma_mode_to_memory, 1024);
    EXPECT_THAT(fdc_command({0xC6, 0x05, 0, 1, 8, 3, 8, 0x35, 0xFF}), ElementsAre(0x05, 0, 0, 1, 0, 1, 3))
        << "multi-track goes on to the next cylinder";
}

TEST_F(floppy_controller, writing_by_dma_ends_at_the_terminal_count_or_the_last_sector) {
    const byte_vector data = noise_bytes(4096, 2);
    phys_write_block(dma_address, data);
    // A write names the sector it ended in, 2, where a read of the same length names 3.
    EXPECT_THAT(transfer(0x45, dma_mode_from_memory, 1024), ElementsAre(0x05, 0, 0, 0, 1, 2, 3));
    std::copy_n(data.begin(), 1024, contents.begin() + second_sector);
    EXPECT_TRUE(read_file(path) == d88_image(contents));

    EXPECT_THAT(transfer(0x45, dma_mode_from_memory, 4096), ElementsAre(0x45, 0x80, 0, 0, 1, 4, 3));
    std::copy_n(data.begin(), 2048, contents.begin() + second_sector);
    EXPECT_TRUE(read_file(path) == d88_image(contents));

    transfer(0x45, dma_mode_from_memory, 100);
    std::fill_n(contents.begin() + second_sector + 100, 924, 0);
    EXPECT_TRUE(read_file(path) == d88_image(contents)) << "a sector that is cut short is filled with zeros";
}

TEST_F(floppy_controller, failures_end_the_command_with_their_status) {
    // Gives the first two result bytes as one number, the first in the low half: 0x0441 is 0x41
    // followed by 0x04.
    const auto status_of = [](uint8_t command, uint8_t drive, uint8_t n) {
        program_dma(2, dma_mode_from_memory, 0xFFFF);
        return read_le<uint16_t>(fdc_command({command, drive, 0, 0, 1, n, 8, 0x35, 0xFF}), 0);
    };
    EXPECT_EQ(status_of(0x46, 0, 3), 0x0048);
    EXPECT_EQ(status_of(0x46, 1, 2), 0x0441);
    EXPECT_EQ(status_of(0x45, 1, 0xFF), 0x0441);
    // The register holds the length less one, so it starts at 0xFFFE; size code 0xFF uses up
    // 0x8000 bytes before the command fails.
    EXPECT_EQ(dmac.channel[2].count, 0xFFFE - 0x8000) << "the longest sector has 32 KB";

    // The disk went in while its file was writable, so the drive meets the change only as a failed
    // write. Once inserted again it is known to be protected, and the second byte is 0x02 instead
    // of 0x04.
    make_read_only(path);
    EXPECT_EQ(status_of(0x45, 1, 3), 0x0441) << "the host refuses the write";
    fdd_insert_image(1, path);
    EXPECT_EQ(status_of(0x45, 1, 3), 0x0241);
    EXPECT_THAT(fdc_command({0x04, 1}), ElementsAre(0x79));
    EXPECT_THAT(fdc_command({0x04, 3}), ElementsAre(0x83));
}

TEST_F(floppy_controller, every_unknown_command_is_refused_with_one_byte_and_no_interrupt) {
    for (uint8_t code = 0; code < 0x20; ++code) {
        if ((code >= 0x02 && code <= 0x0A) || code == 0x0C || code == 0x0D || code == 0x0F) continue;
        const bool is_scan = code == 0x11 || code == 0x19 || code == 0x1D;
        // The scan commands are refused only after all their eight parameters; the other codes are
        // refused at once.
        EXPECT_THAT(is_scan ? fdc_command({code, 1, 0, 0, 1, 3, 8, 0x35, 1}) : fdc_command({code}),
                    ElementsAre(0x80));
    }
    EXPECT_FALSE(event_is_pending(event_id::fdc_interrupt));
}

TEST_F(floppy_controller, the_640_kb_interface_reads_without_dma_and_can_abandon_a_command) {
    EXPECT_EQ(ioport_in8(0xC8), open_bus);
    // Only one interface answers at a time: before this write 0xC8 is open bus, after it 0x90 is.
    ioport_out8(0xBE, 0x02);
    EXPECT_EQ(ioport_in8(0x90), open_bus);
    ioport_out8(0xCC, 0x00);
    // Sector 1 is also the last sector, so the polling loop ends after 1024 bytes.
    out_bytes(0xCA, {0x46, 0x01, 0, 0, 1, 3, 1, 0x35, 0xFF});
    byte_vector data;
    while (ioport_in8(0xC8) == 0xF0) data.push_back(ioport_in8(0xCA));
    EXPECT_EQ(data, slice(contents, 0, 1024));
    pass_clocks(512);
    EXPECT_TRUE(is_requested(irq_floppy_640k));

    // The result bytes are still unread, yet this write makes the controller ready for a new
    // command.
    ioport_out8(0xCC, 0x10);
    EXPECT_EQ(ioport_in8(0xC8), 0x80);
    ioport_out8(0x4BE, 0x31);
    EXPECT_EQ(ioport_in8(0x4BE), 0xF1);
    EXPECT_THAT(fdc.mode_144, ElementsAre(0, 1, 0, 0));
}

TEST_F(floppy_controller, a_transfer_goes_on_after_a_state_load) {
    program_dma(2, dma_mode_to_memory, 2048);
    out_bytes(0x92, {0x46, 0x01, 0, 0, 1, 3, 8, 0x35, 0xFF});
    run_dma(700);
    save_state();
    // With the disk out and the machine restarted, the rest of the transfer can only come from
    // what the state restores.
    fdd_eject_image(1);
    power_on();

    ASSERT_EQ(load_state(), statefile_ok);
    run_dma();
    EXPECT_THAT(fdc_result_bytes(), ElementsAre(0x01, 0, 0, 0, 0, 3, 3));
    EXPECT_EQ(guest_bytes(dma_address, 2048), slice(contents, 0, 2048));
}

TEST_F(floppy_controller, a_changed_disk_leaves_at_once_and_the_new_one_comes_twenty_frames_later) {
    drivemgr_change_floppy(1, folder.write("first.hdm", contents));
    EXPECT_THAT(sense_after_interrupt(), ElementsAre(0xC9, 0));
    for (int frame = 0; frame < 10; ++frame) drivemgr_tick();
    // A second change starts the wait again: the first disk was due after ten more ticks, but the
    // drive is still empty after 19.
    drivemgr_change_floppy(1, path, floppy_format::by_extension, true);
    for (int frame = 0; frame < 19; ++frame) drivemgr_tick();
    EXPECT_FALSE(fdd_has_image(1));
    drivemgr_tick();
    EXPECT_EQ(fdd_drive_name(1), path);
    EXPECT_TRUE(fdd_is_protected(1));
    EXPECT_THAT(sense_after_interrupt(), ElementsAre(0xC1, 0));

    drivemgr_insert_floppy(2, path);
    EXPECT_FALSE(fdd_has_image(2)) << "the drive is not fitted";
}

TEST_F(floppy_controller, a_long_seek_keeps_the_head_busy_and_rattles_for_its_steps) {
    const memory_sound::wave& rattle = sound_host.seek_waves[static_cast<int>(seek_wave::long_seek)];
    // The tick counter wraps during the rattle: 599 ms later it reads 498, so times can only be
    // compared by their difference.
    host.tick_ms = UINT32_MAX - 100;
    seeksnd_head_move(0, 2, 4096);
    const int32_t clocks = (83 + 166) * (pccore_config.cpu_clock_hz / 1000);
    pass_clocks(clocks - 1);
    EXPECT_TRUE(seeksnd_head_is_busy());
    pass_clocks(1);
    EXPECT_FALSE(seeksnd_head_is_busy());

    // Each pass looks before it polls, so the rattle is seen to outlast the polls at 50 and 599 ms
    // and to stop at the one at 600.
    for (const uint32_t ms : {50, 599, 600}) {
        EXPECT_TRUE(rattle.looping);
        seeksnd_poll(host.tick_ms + ms);
    }
    EXPECT_FALSE(rattle.looping);

    machine_config.Seek_Snd = false;
    // Without the sound the wait comes from the last argument, 4096 clocks here, and not from the
    // 249 ms above.
    seeksnd_head_move(0, 3, 1024);
    EXPECT_EQ(event_clocks_until(event_id::floppy_head), 1024 * 4);
}

}  // namespace
