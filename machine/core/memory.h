// Guest memory and the physical memory map.
//
//   000000h  main memory
//   0A0000h  text memory and the character generator window
//   0A8000h  graphics planes B, R and G
//   0C0000h  four 16 KB EMS windows
//   0D0000h  expansion ROM or RAM, writable where `ram_write_mask` says
//   0E0000h  graphics plane E
//   0E8000h  ROM, two banks
//   100000h  extended memory
//   F00000h  256-colour memory (PC-9821; again at FFF00000h)
//   FA0000h  A0000h-FFFFFh again
//  1000000h  the rest of extended memory (PC-9821)
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

#include "support/bits.h"
#include "support/bytes.h"

// Offsets into `machine_memory`. Below `low_memory_end` they are also guest addresses.
namespace mem {
inline constexpr uint32_t text_codes = 0xA0000;
inline constexpr uint32_t text_attributes = 0xA2000;
inline constexpr uint32_t memory_switches = 0xA3FE2;  // eight bytes, four apart
inline constexpr uint32_t cg_window = 0xA4000;
inline constexpr uint32_t plane_b = 0xA8000;
inline constexpr uint32_t plane_r = 0xB0000;
inline constexpr uint32_t plane_g = 0xB8000;
inline constexpr uint32_t ems_frame = 0xC0000;
inline constexpr uint32_t expansion = 0xD0000;
inline constexpr uint32_t plane_e = 0xE0000;
inline constexpr uint32_t rom = 0xE8000;
inline constexpr uint32_t rom_top = 0xF8000;  // the last 32 KB, which every model can switch
inline constexpr uint32_t extended = 0x100000;
inline constexpr uint32_t low_memory_end = 0x110000;

inline constexpr uint32_t font_image = 0x110000;
inline constexpr uint32_t itf_copy = 0x1C0000;     // 32 KB, for the EPSON bank ports
inline constexpr uint32_t epson_ram = 0x1C8000;    // what an EPSON machine writes under its ROM
inline constexpr uint32_t second_bank = 0x100000;  // added to an address: graphics page 1, the ITF's ROM bank

inline constexpr uint32_t plane_size = 0x8000;
inline constexpr uint32_t rom_size = extended - rom;
inline constexpr uint32_t rom_top_size = extended - rom_top;
inline constexpr uint32_t rom_bottom_size = rom_top - rom;
}  // namespace mem

alignas(64) extern std::array<uint8_t, 2 * megabyte> machine_memory;

inline byte_span memory_range(uint32_t offset, uint32_t length) {
    return byte_span(machine_memory).subspan(offset, length);
}

// Memory switch 1-8.
inline uint8_t& memory_switch(unsigned number) {
    return machine_memory[mem::memory_switches + 4 * (number - 1)];
}

// ---- Extended memory. Its first 64 KB are those of `machine_memory`.

struct extmem_state {
    byte_vector block;    // byte 0 stands for address 100000h
    uint32_t limit_low;   // the end of extended memory below the 15 MB hole
    uint32_t limit_high;  // and its true end
};
extern extmem_state extmem;

// A block whose size does not change keeps its contents. Every EMS window goes back to its own memory.
void extmem_alloc(uint32_t size);
void extmem_release();

inline constexpr uint32_t ems_window_size = 16 * kilobyte;

constexpr uint32_t ems_own_address(unsigned window) {
    return mem::ems_frame + window * ems_window_size;
}

// Window 0-3 shows the 16 KB at `address` or, where there is no such memory, its own.
void ems_window_map(unsigned window, uint32_t address);

// ---- The page table: routines for each 32 KB of the first megabyte. A word never straddles two pages.

struct memmap_handlers {
    uint8_t (*read8)(uint32_t address);
    void (*write8)(uint32_t address, uint8_t value);
    uint16_t (*read16)(uint32_t address);
    void (*write16)(uint32_t address, uint16_t value);
};
extern const memmap_handlers memmap_unmapped;  // reads FFh, ignores writes

// The word routines of a region that knows only bytes.
template <auto ReadByte>
uint16_t read_two_bytes(uint32_t address) {
    const uint8_t low = ReadByte(address);
    return make_word(low, ReadByte(address + 1));
}

template <auto WriteByte>
void write_two_bytes(uint32_t address, uint16_t value) {
    WriteByte(address, low_byte(value));
    WriteByte(address + 1, high_byte(value));
}

// For the display's memory: the pages from `first` up to `end`, and the 256-colour window above 15 MB.
void memmap_install(uint32_t first, uint32_t end, const memmap_handlers& handlers);
void memmap_install_linear_vram(const memmap_handlers& handlers);

void memmap_select_rom(bool epson);

// ---- Physical access

template <typename T>
concept bus_value = std::same_as<T, uint8_t> || std::same_as<T, uint16_t> || std::same_as<T, uint32_t>;

template <bus_value T>
T phys_read_mapped(uint32_t address);
template <bus_value T>
void phys_write_mapped(uint32_t address, T value);

template <bus_value T>
[[gnu::always_inline]] inline T phys_read(uint32_t address) {
    if (address <= mem::cg_window - sizeof(T)) [[likely]] {
        return load_le<T>(machine_memory.data() + address);
    }
    return phys_read_mapped<T>(address);
}

template <bus_value T>
[[gnu::always_inline]] inline void phys_write(uint32_t address, std::type_identity_t<T> value) {
    if (address <= mem::text_codes - sizeof(T)) [[likely]] {
        return store_le<T>(machine_memory.data() + address, value);
    }
    phys_write_mapped<T>(address, value);
}

inline constexpr auto phys_read8 = phys_read<uint8_t>;
inline constexpr auto phys_read16 = phys_read<uint16_t>;
inline constexpr auto phys_read32 = phys_read<uint32_t>;
inline constexpr auto phys_write8 = phys_write<uint8_t>;
inline constexpr auto phys_write16 = phys_write<uint16_t>;
inline constexpr auto phys_write32 = phys_write<uint32_t>;

// Where the host keeps the byte at `address`, if reading it does nothing else; otherwise null. The answer
// holds for its whole 4 KB page, until the A20 gate, the ROM bank or an EMS window changes.
const uint8_t* phys_plain_memory(uint32_t address);

void phys_read_block(uint32_t address, byte_span buffer);
void phys_write_block(uint32_t address, byte_view bytes);
