// What the storage tests share: programming a DMA channel, and talking to the floppy controller.
#pragma once

#include <filesystem>

#include "machine/core/dmac.h"
#include "machine/system/statefile.h"
#include "storage/floppy/fdd.h"
#include "tests/harness/disk_images.h"
#include "tests/harness/machine_test.h"

using testing::ElementsAre;

inline byte_vector guest_bytes(uint32_t address, size_t length) {
    return slice(machine_memory, address, length);
}

inline void make_read_only(const std::string& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
}

struct storage_test : machine_test {
    static constexpr uint32_t dma_address = 0x4000;

    static void program_dma(uint8_t channel, uint8_t direction, uint16_t length) {
        ioport_out8(0x19, 0);
        ioport_out8(0x17, 0x40 | direction | channel);
        out_bytes(0x01 + 4 * channel, {low_byte(dma_address), high_byte(dma_address)});
        out_bytes(0x03 + 4 * channel, {low_byte(length - 1), high_byte(length - 1)});
        ioport_out8(0x15, channel);
    }

    static void run_dma(size_t most_bytes = 0x10000) {
        while (dmac.running && most_bytes-- > 0) dmac_transfer_step();
    }

    void save_state() { ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok); }
    int load_state() { return statefile_load(folder.path("state")); }

    // Sends a command to the 1 MB interface, lets any DMA run and collects the result.
    static byte_vector fdc_command(std::initializer_list<uint8_t> bytes) {
        out_bytes(0x92, bytes);
        run_dma();
        return fdc_result_bytes();
    }

    static byte_vector fdc_result_bytes() {
        byte_vector result;
        while (ioport_in8(0x90) == 0xD0) result.push_back(ioport_in8(0x92));
        return result;
    }

    // Formats a track with sectors of 1,024 bytes, and gives ST0 and ST1.
    static uint16_t format_track(uint8_t drive, uint8_t cylinder, uint8_t head, uint8_t sectors = 8,
                                 uint8_t ids_sent = 0) {
        for (uint8_t i = 0; i < sectors; ++i)
            phys_write_block(dma_address + 4 * i, bytes_of(sector_id{cylinder, head, low_byte(i + 1), 3}));
        ioport_out8(0x94, 0x10);
        fdc_command({0x0F, drive, cylinder});
        program_dma(2, dma_mode_from_memory, 4 * (ids_sent ? ids_sent : sectors));
        return read_le<uint16_t>(fdc_command({0x4D, low_byte(head << 2 | drive), 3, sectors, 0x74, 0xE5}), 0);
    }

    // Points the controller's record at a sector, as the BIOS does.
    static void address_sector(uint8_t drive, sector_id id, uint8_t density = fdc_mfm) {
        fdc.drive = drive;
        fdc.head = id.h;
        fdc.cylinder[drive] = id.c;
        fdc.id = id;
        fdc.mf = density;
    }

    // Empty when the read fails.
    static byte_vector read_sector(uint8_t drive, sector_id id, uint8_t density = fdc_mfm) {
        address_sector(drive, id, density);
        return fdd_read_sector() ? slice(fdc.buffer, 0, fdc.bytes_left) : byte_vector();
    }

    static bool write_sector(uint8_t drive, sector_id id, byte_view bytes) {
        address_sector(drive, id);
        std::ranges::copy(bytes, fdc.buffer.begin());
        return fdd_write_sector();
    }
};
