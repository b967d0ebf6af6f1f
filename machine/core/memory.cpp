/*
 * Holds the guest's physical memory and picks the routine for each access outside the direct path.
 * An address is masked first, then tried against the extended-memory block, and otherwise goes to
 * a table with one set of routines for each 32 KB page of low memory, to the linear display memory
 * or to nothing. Accesses that may cross from one region into another are split and each part
 * looked up on its own. Block copies skip the routines where a range is known to be plain memory.
 * The EMS windows are pointers into either store, so they must be set again whenever the extended
 * block is replaced.
 */
#include "machine/core/memory.h"

#include <new>

#include "cpu/cpu.h"
#include "machine/core/wiring.h"

// Larger than the low address range, because the second ROM bank and the Epson RAM are kept in it
// at offsets of their own.
alignas(64) std::array<uint8_t, 2 * megabyte> machine_memory;
extmem_state extmem;

namespace {

constexpr uint32_t map_page_size = 32 * kilobyte;
constexpr uint32_t write_mask_block_size = 4 * kilobyte;

constexpr uint32_t hole_start = 15 * megabyte;
constexpr uint32_t hole_end = 16 * megabyte;
constexpr uint32_t linear_vram_size = 512 * kilobyte;
constexpr uint32_t linear_vram_alias = 0xFFF00000;

std::array<uint8_t*, 4> ems_windows;

// ---- The regions of the page table

template <typename T>
T read_plain(uint32_t address) {
    return load_le<T>(&machine_memory[address]);
}

template <typename T>
void write_plain(uint32_t address, T value) {
    store_le<T>(&machine_memory[address], value);
}

template <typename T>
T read_nothing(uint32_t) {
    return static_cast<T>(~0);
}

template <typename T>
void write_nothing(uint32_t, T) {}

// The bank is looked up at each access, so changing `rom_bank` takes effect without touching the
// page table.
uint32_t in_rom_bank(uint32_t address) {
    return address + (rom_bank ? mem::second_bank : 0);
}

template <typename T>
T read_rom_bank(uint32_t address) {
    return read_plain<T>(in_rom_bank(address));
}

// A write to a ROM address lands at the same distance into the Epson RAM and leaves the ROM image
// as it was.
template <typename T>
void write_epson_ram(uint32_t address, T value) {
    write_plain(address - mem::rom + mem::epson_ram, value);
}

uint8_t& ems_byte(uint32_t address) {
    // The window number is the address in window sizes modulo four, so the frame must start at a
    // multiple of four windows for window 0 to come first.
    return ems_windows[address / ems_window_size % ems_windows.size()][address % ems_window_size];
}

uint8_t read_ems(uint32_t address) {
    return ems_byte(address);
}

void write_ems(uint32_t address, uint8_t value) {
    ems_byte(address) = value;
}

void write_masked(uint32_t address, uint8_t value) {
    // One mask bit stands for 4 KB: an address 5000h into the expansion area is ruled by bit 5.
    // With the bit clear the write is dropped.
    if (bit_is_set(ram_write_mask, (address - mem::expansion) / write_mask_block_size))
        write_plain(address, value);
}

constexpr memmap_handlers plain_ram{read_plain, write_plain, read_plain, write_plain};
constexpr memmap_handlers plain_rom{read_plain, write_nothing, read_plain, write_nothing};
constexpr memmap_handlers banked_rom{read_rom_bank, write_nothing, read_rom_bank, write_nothing};
constexpr memmap_handlers epson_rom{read_rom_bank, write_epson_ram, read_rom_bank, write_epson_ram};
// Words are written as two bytes, since they may fall in two 4 KB blocks with different mask bits.
// Reads ignore the mask and need no split.
constexpr memmap_handlers masked_ram{read_plain, write_masked, read_plain, write_two_bytes<write_masked>};
// Neighbouring windows can point at unrelated memory, so words are split here for both reading and
// writing.
constexpr memmap_handlers ems_frame{read_ems, write_ems, read_two_bytes<read_ems>,
                                    write_two_bytes<write_ems>};
constexpr memmap_handlers nothing{read_nothing, write_nothing, read_nothing, write_nothing};

// The display and memmap_select_rom fill in their pages at every reset.
constinit auto page_table = [] {
    std::array<memmap_handlers, mem::low_memory_end / map_page_size> pages{};
    const auto page_at = [&](uint32_t address) { return pages.begin() + address / map_page_size; };
    pages.fill(plain_ram);
    std::fill(page_at(mem::ems_frame), page_at(mem::expansion), ems_frame);
    std::fill(page_at(mem::expansion), page_at(mem::plane_e), masked_ram);
    return pages;
}();

constinit memmap_handlers linear_vram = nothing;

// ---- Everything above the direct path

// Whether a range, already masked, lies in the extended-memory block.
bool in_extmem(uint32_t address, uint32_t length) {
    // The block is reachable on both sides of the gap from 15 to 16 MB. A range that starts below
    // the gap and runs into it fails the test against `limit_low` and is left to the slower path.
    if (address >= hole_end) return range_fits(address, length, extmem.limit_high);
    return address >= mem::low_memory_end && range_fits(address, length, extmem.limit_low);
}

uint8_t* extmem_at(uint32_t address) {
    return &extmem.block[address - mem::extended];
}

// The routines for an address outside the extended-memory block. An address in the mirror is moved down.
const memmap_handlers& handlers_for(uint32_t& address) {
    // Changes the caller's address, so the routine must be given the address as it stands after
    // this call.
    if (address >= hole_start + mem::text_codes && address < hole_end) address -= hole_start;
    if (address < mem::low_memory_end) return page_table[address / map_page_size];
    // Unsigned subtraction makes each test cover both ends: an address below the start wraps to a
    // huge value and fails.
    if (address - hole_start < linear_vram_size || address - linear_vram_alias < linear_vram_size)
        return linear_vram;
    return nothing;
}

bool is_last_of_page(uint32_t address) {
    return (address + 1) % map_page_size == 0;
}

}  // namespace

const memmap_handlers memmap_unmapped = nothing;

template <bus_value T>
T phys_read_mapped(uint32_t address) {
    // The unmasked address is kept as well, because split accesses start again from it and every
    // part is then masked by itself.
    uint32_t masked = address & cpu_address_mask;
    if (in_extmem(masked, sizeof(T))) return load_le<T>(extmem_at(masked));

    if constexpr (sizeof(T) == 1) {
        const memmap_handlers& handlers = handlers_for(masked);
        return handlers.read8(masked);
    } else if constexpr (sizeof(T) == 2) {
        // The next byte may belong to a page with other routines, as for a word at 7FFFh, where
        // the second byte is at 8000h.
        if (is_last_of_page(address)) return read_two_bytes<phys_read8>(address);
        const memmap_handlers& handlers = handlers_for(masked);
        return handlers.read16(masked);
    } else if (address % 2 == 0) {
        const uint16_t low = phys_read16(address);
        return make_dword(low, phys_read16(address + 2));
    } else {
        // An odd address is read as byte, word, byte, so that the word in the middle is aligned:
        // 1001h gives 1001h, 1002h and 1004h.
        uint32_t value = phys_read8(address);
        value |= phys_read16(address + 1) << 8;
        return value | uint32_t{phys_read8(address + 3)} << 24;
    }
}

template <bus_value T>
void phys_write_mapped(uint32_t address, T value) {
    uint32_t masked = address & cpu_address_mask;
    if (in_extmem(masked, sizeof(T))) return store_le<T>(extmem_at(masked), value);

    if constexpr (sizeof(T) == 1) {
        const memmap_handlers& handlers = handlers_for(masked);
        handlers.write8(masked, value);
    } else if constexpr (sizeof(T) == 2) {
        if (is_last_of_page(address)) return write_two_bytes<phys_write8>(address, value);
        const memmap_handlers& handlers = handlers_for(masked);
        handlers.write16(masked, value);
    } else if (address % 2 == 0) {
        phys_write16(address, value);
        phys_write16(address + 2, value >> 16);
    } else {
        phys_write8(address, value);
        phys_write16(address + 1, value >> 8);
        phys_write8(address + 3, value >> 24);
    }
}

// The templates are defined only in this file, so the three widths that others link to must be
// instantiated here.
template uint8_t phys_read_mapped(uint32_t);
template uint16_t phys_read_mapped(uint32_t);
template uint32_t phys_read_mapped(uint32_t);
template void phys_write_mapped(uint32_t, uint8_t);
template void phys_write_mapped(uint32_t, uint16_t);
template void phys_write_mapped(uint32_t, uint32_t);

// Gives a direct pointer for reading, or null where a routine has to be called. It reflects the
// present ROM bank and EMS mapping, so it must not be kept across a change of either.
const uint8_t* phys_plain_memory(uint32_t address) {
    if (address < mem::cg_window) return &machine_memory[address];
    address &= cpu_address_mask;
    if (in_extmem(address, 1)) return extmem_at(address);

    const auto read = handlers_for(address).read8;
    // The installed read routine tells what kind of memory this is. Write-masked RAM counts as
    // plain, because its reads are.
    if (read == read_plain<uint8_t>) return &machine_memory[address];
    if (read == read_rom_bank<uint8_t>) return &machine_memory[in_rom_bank(address)];
    return read == read_ems ? &ems_byte(address) : nullptr;
}

void phys_read_block(uint32_t address, byte_span buffer) {
    if (range_fits(address, buffer.size(), mem::cg_window)) {
        std::copy_n(&machine_memory[address], buffer.size(), buffer.begin());
    } else if (cpu_a20_is_open() && !buffer.empty() && in_extmem(address, buffer.size())) {
        // The address is not masked on this path, so it may be used only while A20 is open. An
        // empty buffer is kept out because it has no first byte to point at.
        std::copy_n(extmem_at(address), buffer.size(), buffer.begin());
    } else {
        // Slow but correct for any mixture of regions, as each byte is looked up by itself.
        for (uint8_t& byte : buffer) byte = phys_read8(address++);
    }
}

void phys_write_block(uint32_t address, byte_view bytes) {
    if (range_fits(address, bytes.size(), mem::cg_window)) {
        std::ranges::copy(bytes, &machine_memory[address]);
        // The direct copy runs no write routine, so the part from the text codes on is reported
        // here. A block of 180h bytes that starts 100h below them marks 80h bytes.
        const uint32_t text_start = std::max(address, mem::text_codes);
        const uint32_t end = address + bytes.size();
        if (end > text_start) text_memory_mark_dirty(text_start, end - text_start);
    } else if (cpu_a20_is_open() && !bytes.empty() && in_extmem(address, bytes.size())) {
        std::ranges::copy(bytes, extmem_at(address));
    } else {
        for (const uint8_t byte : bytes) phys_write8(address++, byte);
    }
}

// Both bounds should be multiples of 32 KB: they are rounded down, so a page that `end` only
// partly covers is left unchanged.
void memmap_install(uint32_t first, uint32_t end, const memmap_handlers& handlers) {
    std::fill(page_table.begin() + first / map_page_size, page_table.begin() + end / map_page_size, handlers);
}

void memmap_install_linear_vram(const memmap_handlers& handlers) {
    linear_vram = handlers;
}

void memmap_select_rom(bool epson) {
    memmap_install(mem::rom, mem::rom_top, epson ? epson_rom : plain_rom);
    memmap_install(mem::rom_top, mem::extended, epson ? epson_rom : banked_rom);
}

void extmem_alloc(uint32_t size) {
    if (size != extmem.block.size()) {
        // The old block and its limits go first. If the allocation then fails, the limits are not
        // raised and no address is taken for extended memory.
        extmem = {};
        try {
            extmem.block.resize(size);
            extmem.limit_high = mem::extended + size;
            extmem.limit_low = std::min(extmem.limit_high, hole_start);
        } catch (const std::bad_alloc&) {
            // The machine runs without extended memory.
        }
    }
    // Runs even when the size is unchanged, so every call puts the windows back on their own
    // memory. After a change of size it also removes pointers into the old block.
    for (unsigned window = 0; window < ems_windows.size(); ++window)
        ems_window_map(window, ems_own_address(window));
}

void extmem_release() {
    extmem_alloc(0);
}

void ems_window_map(unsigned window, uint32_t address) {
    if (address < mem::low_memory_end) {
        // The pointer is taken once, and later accesses do not consult the page table for this
        // address.
        ems_windows[window] = &machine_memory[address];
    } else if (range_fits(address, ems_window_size, extmem.limit_high)) {
        // Checked against `limit_high` alone, so a window can also show the part of the block that
        // the gap at 15 MB hides from direct access.
        ems_windows[window] = extmem_at(address);
    } else {
        // An address with no memory behind it falls back to the window's own, so the pointer is
        // never left unset.
        ems_windows[window] = &machine_memory[ems_own_address(window)];
    }
}
