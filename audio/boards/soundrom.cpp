/*
 * Reads a ROM image straight into guest memory and, once that succeeds, clears the write bits of
 * its pages and records its name. The stub gets neither.
 */
#include "audio/boards/soundrom.h"

#include "cpu/cpu.h"
#include "machine/core/memory.h"
#include "machine/core/settings.h"
#include "support/files.h"

std::string soundrom_name;

namespace {

constexpr uint32_t rom_size = 16 * kilobyte;
constexpr uint32_t first_slot = 0xC8000;
constexpr unsigned slot_count = 4;

// The table of interrupt routines that the system looks for in a sound ROM.
constexpr uint32_t stub_offset = 0x2E00;
constexpr uint8_t stub[] = {
    0x01, 0x00, 0x00, 0x00,  // one entry:
    0xD2, 0x00, 0x08, 0x00,  // INT D2h, at offset 8
    0xCB,                    // retf
};

void protect(uint32_t address) {
    // One bit stands for 4 KB, so a ROM 8000h above mem::expansion clears bits 8-11. A lower
    // address is left alone, as the subtraction would wrap.
    if (address >= mem::expansion) ram_write_mask &= ~(0xF << (address - mem::expansion) / (4 * kilobyte));
}

bool soundrom_load(uint32_t address, std::string_view board) {
    const std::string name = "sound" + std::string(board) + ".rom";
    const hostfile file = hostfile_open_read(pccore_data_file_path(name));
    if (!file || !hostfile_read_at(file, 0, memory_range(address, rom_size))) return false;
    protect(address);
    soundrom_name = name;
    return true;
}

}  // namespace

void soundrom_load_at(uint32_t address, std::string_view board) {
    // For board "26" this tries sound26.rom, then sound.rom; at CC000h the stub's table goes to
    // CEE00h.
    if (!soundrom_load(address, board) && !soundrom_load(address, ""))
        std::ranges::copy(stub, &machine_memory[address + stub_offset]);
}

void soundrom_load_slot(unsigned slot, std::string_view board) {
    if (slot < slot_count) soundrom_load_at(first_slot + slot * rom_size, board);
}
