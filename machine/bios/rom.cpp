// The ROM area, E8000h-FFFFFh. Whether its contents come from "bios.rom" or from our own pieces, the
// bootstrap block and its tables are put over them, so the BIOS that runs is always the built-in one.
//
//   E8000h  ROM BASIC, or its stand-in        FD800h  the bootstrap block
//   F9900h  the graphics library              FE600h  key tables, floppy formats, boot traps, reset vector
//
// The second bank has the same lower 64 KB and the initial test firmware at F8000h.
#include <algorithm>
#include <array>

#include "display/font/font.h"
#include "machine/bios/bios.h"
#include "machine/bios/service.h"
#include "machine/core/settings.h"
#include "support/files.h"

namespace {

constexpr uint8_t no_basic[] = {
#include "machine/bios/rom/no_basic.bytes"
};
constexpr uint8_t graphics_library[] = {
#include "machine/bios/rom/graphics_library.bytes"
};
constexpr uint8_t bootstrap[] = {
#include "machine/bios/rom/bootstrap.bytes"
};
constexpr uint8_t key_tables[] = {
#include "machine/bios/rom/key_tables.bytes"
};
constexpr uint8_t floppy_formats[] = {
#include "machine/bios/rom/floppy_formats.bytes"
};
constexpr uint8_t itf[] = {
#include "machine/bios/rom/itf.bytes"
};

constexpr uint32_t boot_traps = 0xFFFE8;
constexpr uint32_t reset_vector = 0xFFFF0;

void place(uint32_t address, byte_view bytes) {
    std::ranges::copy(bytes, memory_range(address, bytes.size()).begin());
}

constexpr uint32_t in_bootstrap_segment(uint16_t offset) {
    return real_address(bios_rom::segment, offset);
}

void place_far_jump(uint32_t address, uint16_t segment, uint16_t offset) {
    constexpr uint8_t jmp_far = 0xEA;
    machine_memory[address] = jmp_far;
    store_le<uint32_t>(&machine_memory[address + 1], make_dword(offset, segment));
}

// The ROM is two chips, one for the even addresses and one for the odd; the bytes of each add up to 0.
void balance_checksum(uint32_t start, uint32_t length, uint32_t balancing_word) {
    std::array<uint8_t, 2> sums{};
    for (unsigned i = 0; const uint8_t byte : memory_range(start, length)) sums[i++ % 2] += byte;
    for (const unsigned chip : {0, 1}) machine_memory[balancing_word + chip] -= sums[chip];
}

// The start of a file in the data folder; less than `size` when the file is shorter or missing.
byte_vector read_rom_file(std::string_view name, size_t size) {
    byte_vector contents(size);
    const hostfile file = hostfile_open_read(pccore_data_file_path(name));
    contents.resize(file ? hostfile_read(file, contents) : 0);
    return contents;
}

// Its entry points lead into code that has been replaced, so programs must not find the header.
void hide_plug_and_play_header() {
    constexpr std::string_view signature = "$PnP";
    constexpr uint32_t search_start = 0xF0000, alignment = 16;
    for (uint32_t address = search_start; address < mem::extended; address += alignment) {
        if (text_of_bytes(memory_range(address, signature.size())) == signature)
            return place(address, bytes_of_text("nP$P"));
    }
}

bool load_bios_file() {
    const byte_vector contents = read_rom_file("bios.rom", mem::rom_size);
    if (contents.size() != mem::rom_size) return false;
    place(mem::rom, contents);
    pccore_config.rom_flags |= rom_flag_bios_file;
    hide_plug_and_play_header();
    return true;
}

// Programs look for this notice to tell the make of the machine.
void place_identification() {
    constexpr uint32_t notice = 0xE8DD8, revision = 0xF538E, revision_size = 39;
    place(notice, bytes_of_text("Copyright (C) 1983 by NEC Corporation"));
    place(revision, byte_view(itf).subspan(read_le<uint16_t>(itf, 2), revision_size));
}

void place_graphics_library() {
    place(real_address(bios_rom::lio_segment, 0), graphics_library);
    constexpr uint32_t block_size = 0x20 * font::glyph_size;
    uint32_t address = real_address(bios_rom::lio_segment, bios_rom::lio_graphic_glyphs);
    for (const unsigned first_code : {0x80, 0xE0}) {
        place(address, fontrom_image.subspan(font::ank_8x16 + first_code * font::glyph_size, block_size));
        address += block_size;
    }
}

void place_own_firmware() {
    constexpr uint32_t bottom_checksum = 0xF31F0;
    place(mem::rom, no_basic);
    if (!pccore_config.is_epson()) place_identification();
    balance_checksum(mem::rom, mem::rom_bottom_size, bottom_checksum);
    place_graphics_library();
}

// The file is there to be read, not to be started as an expansion ROM: its mark is wiped.
void place_pc9821_extension() {
    constexpr uint32_t extension = 0xD8000, extension_size = 8 * kilobyte, mark = extension + 9;
    constexpr uint32_t features_address = 0xF8E80;
    constexpr uint8_t features[] = {0x98, 0x21, 0x1F, 0x20, 0x2C, 0xB0};
    const byte_vector contents = read_rom_file("bios9821.rom", extension_size);
    place(extension, contents);
    if (contents.size() == extension_size) store_le<uint16_t>(&machine_memory[mark], 0);
    place(features_address, features);
}

// The 1.44 MB mode has a single format, in a table laid out like those of floppy_formats.asm.
void place_floppy_formats() {
    constexpr uint16_t table = 0x1980;
    constexpr std::array<uint16_t, 4> pointers{table, table, table, table};
    constexpr uint8_t formats_144[4][8] = {{}, {}, {18, 0x1B, 18, 0x54}, {}};
    place(in_bootstrap_segment(bios_rom::floppy_parameters_1m), floppy_formats);
    place(in_bootstrap_segment(bios_rom::floppy_parameters_144), bytes_of(pointers));
    place(in_bootstrap_segment(table), bytes_of(formats_144));
}

void place_bootstrap() {
    constexpr uint8_t nop = 0x90, retf = 0xCB;
    constexpr uint8_t traps[] = {nop, retf, nop, retf, nop, retf, nop, retf};
    place(in_bootstrap_segment(0), bootstrap);
    place(in_bootstrap_segment(bios_rom::key_tables), key_tables);
    place_floppy_formats();
    place(boot_traps, traps);
    place_far_jump(reset_vector, bios_rom::segment, 0);
}

uint16_t itf_entry() {
    switch (pccore_config.model) {
    case machine_model::epson: return 4;
    case machine_model::vm: return 8;
    default: return 0;
    }
}

void build_second_bank() {
    const byte_span top = memory_range(mem::second_bank + mem::rom_top, mem::rom_top_size);
    std::ranges::fill(top, 0);
    std::ranges::copy(itf, top.begin());
    place_far_jump(mem::second_bank + reset_vector, mem::rom_top / 16, itf_entry());
    place(mem::itf_copy, top);
    place(mem::second_bank + mem::rom, memory_range(mem::rom, mem::rom_bottom_size));
}

}  // namespace

void bios_rom_build() {
    constexpr uint32_t top_checksum = 0xFFFFE;
    if (!load_bios_file()) place_own_firmware();
    if constexpr (is_pc9821) place_pc9821_extension();
    place_bootstrap();
    balance_checksum(mem::rom_top, mem::rom_top_size, top_checksum);
    build_second_bank();
}
