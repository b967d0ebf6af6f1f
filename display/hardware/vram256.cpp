// The PC-9821's 256-colour memory. It costs the processor no wait.
#include "display/hardware/changes.h"
#include "display/hardware/vram.h"

// Two pages of 256 KB laid end to end; offsets run on from one into the other.
std::array<uint8_t, 2 * vram256_page_size> vram256;

namespace {

constexpr uint32_t bank_size = 32 * kilobyte;
constexpr uint32_t bank_registers = 0xE0004;
constexpr uint32_t mode_registers = 0xE0100;

uint32_t linear_offset(uint32_t address) {
    return address % vram256.size();
}

uint32_t banked_offset(uint32_t address) {
    // The window chooses the register: E0004h below B0000h, E0006h from there on. With bank 3,
    // A8010h becomes 3 * 8000h + 10h = 18010h; bank 16 wraps round to the start.
    const uint8_t bank = vramctl.bank_reg[address < mem::plane_r ? 0 : 2];
    return linear_offset(bank * bank_size + address % bank_size);
}

template <auto OffsetOf, typename T>
T read_pixels(uint32_t address) {
    return load_le<T>(&vram256[OffsetOf(address)]);
}

template <auto OffsetOf, typename T>
void write_pixels(uint32_t address, T value) {
    const uint32_t offset = OffsetOf(address);
    store_le<T>(&vram256[offset], value);
    // A word may straddle two units: at offset 7 it marks units 0 and 1. Units are numbered
    // through both pages, so the second page begins at unit 32768.
    for (uint32_t i = 0; i < sizeof(T); ++i)
        vram_mark_dirty(offset / vram256_page_size, (offset + i) / vram256_unit_size);
}

template <auto OffsetOf>
constexpr memmap_handlers pixel_handlers{read_pixels<OffsetOf>, write_pixels<OffsetOf>, read_pixels<OffsetOf>,
                                         write_pixels<OffsetOf>};

// Addresses below a block wrap to large unsigned values and fail its test. Outside both blocks the
// result is null: reads then give 0 and writes are dropped.
uint8_t* register_at(uint32_t address) {
    if (address - bank_registers < vramctl.bank_reg.size())
        return &vramctl.bank_reg[address - bank_registers];
    if (address - mode_registers < vramctl.mode_reg256.size())
        return &vramctl.mode_reg256[address - mode_registers];
    return nullptr;
}

uint8_t read_register(uint32_t address) {
    const uint8_t* const found = register_at(address);
    return found ? *found : 0;
}

// A new bank needs no remapping, because `banked_offset` consults the register on each access.
void write_register(uint32_t address, uint8_t value) {
    if (uint8_t* const found = register_at(address)) *found = value;
}

}  // namespace

void vram256_map_windows() {
    memmap_install(mem::plane_b, mem::plane_g, pixel_handlers<banked_offset>);
    memmap_install(mem::plane_g, mem::ems_frame, memmap_unmapped);
    memmap_install(
        mem::plane_e, mem::rom,
        {read_register, write_register, read_two_bytes<read_register>, write_two_bytes<write_register>});
}

void vram256_map_linear() {
    memmap_install_linear_vram(pixel_handlers<linear_offset>);
}
