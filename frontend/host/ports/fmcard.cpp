/*
 * A PCI sound card is found by its identity and driven through memory accesses that a library
 * provides. fmcard_init binds the library, finds the card and resets it; a base address of 0
 * afterwards means no card, and register writes and resets then do nothing. Each register write
 * sends an address and then its data, waiting for the chip before both. Muting overwrites the PSG
 * mixer and the levels of the carriers, and restoring writes their shadows instead.
 */
#include "frontend/host/ports/fmcard.h"

#include <algorithm>
#include <array>

#include "frontend/host/ports/outside.h"
#include "support/bits.h"

namespace {

// PCI configuration space
constexpr uint32_t pci_addresses = 0x10000;  // bus << 8 | device << 3 | function
constexpr uint32_t config_identity = 0x00;
constexpr uint32_t config_second_base = 0x14;
constexpr uint32_t config_interrupt_line = 0x3C;
constexpr std::array<uint32_t, 2> card_identities{0x21516809, 0x81216809};

// The card
struct register_bank {
    uint32_t address;
    uint32_t data;
};
constexpr std::array<register_bank, 2> banks{{{0x100, 0x104}, {0x108, 0x10C}}};
constexpr uint32_t status_register = 0x100;
constexpr uint8_t status_busy = 0x80;
constexpr uint32_t control_register = 0x11C;
constexpr uint32_t control_reset = 0x00;
constexpr uint32_t control_run = 0x80;
constexpr DWORD reset_phase_ms = 150;
constexpr DWORD longest_busy_ms = 20;  // a sound chip needs microseconds

// Its chip
constexpr uint8_t psg_mixer = 0x07;
constexpr uint8_t psg_all_off = 0x3F;
constexpr uint8_t total_level = 0x40;  // + channel + 4 x operator
constexpr uint8_t silent_level = 0x7F;
constexpr unsigned channels_in_bank = 3;
constexpr unsigned operators = 4;
// Bit n is the operator whose register lies 4 x n further on. Carriers are the operators that are
// heard directly, so algorithm 4, 1100b, needs only operators 2 and 3 silenced.
constexpr std::array<uint8_t, 8> carriers_of_algorithm{0b1000, 0b1000, 0b1000, 0b1000,
                                                       0b1100, 0b1110, 0b1110, 0b1111};

// What is put back when the card may sound again.
struct channel_shadow {
    uint8_t algorithm = 0;
    std::array<uint8_t, operators> levels{silent_level, silent_level, silent_level, silent_level};
};

// The function pointers are valid only while the library is loaded, so they are kept and cleared
// together.
struct fm_card {
    owned_library library;
    uint32_t (*read_config)(uint32_t pci_address, uint32_t offset) = nullptr;
    uint8_t (*read_byte)(uint32_t physical) = nullptr;
    void (*write_byte)(uint32_t physical, uint8_t value) = nullptr;
    void (*write_long)(uint32_t physical, uint32_t value) = nullptr;

    uint32_t base = 0;  // 0 while there is no card
    uint8_t interrupt_line = 0;
    uint8_t psg_mixer_shadow = psg_all_off;
    std::array<std::array<channel_shadow, channels_in_bank>, banks.size()> shadows{};
};
fm_card card;

bool load_library() {
    card.library.reset(LoadLibraryA("pcidebug.dll"));
    const auto is_exported = [](const char* name) { return GetProcAddress(card.library.get(), name); };
    // Four functions are bound for use. The others only have to be exported, and a library that
    // lacks one is refused.
    return card.library && find_entry_point(card.library, "_pciConfigReadLong", card.read_config) &&
           find_entry_point(card.library, "_MemReadChar", card.read_byte) &&
           find_entry_point(card.library, "_MemWriteChar", card.write_byte) &&
           find_entry_point(card.library, "_MemWriteLong", card.write_long) &&
           std::ranges::all_of(
               std::array{"_pciFindPciDevice", "_MemWriteShort", "_MemReadShort", "_MemReadLong"},
               is_exported);
}

bool find_card() {
    // All 256 buses, 32 devices and 8 functions are tried, and the first match ends the search,
    // even if its base is 0. An empty place reads as all ones and matches nothing.
    for (uint32_t address = 0; address < pci_addresses; ++address) {
        if (!std::ranges::count(card_identities, card.read_config(address, config_identity))) continue;
        card.base = card.read_config(address, config_second_base);
        card.interrupt_line = low_byte(card.read_config(address, config_interrupt_line));
        return card.base != 0;
    }
    return false;
}

// False, and nothing is written, when the chip stays busy.
bool write_when_ready(uint32_t offset, uint8_t value) {
    const auto is_ready = [] { return !(card.read_byte(card.base + status_register) & status_busy); };
    if (!wait_until(is_ready, longest_busy_ms)) return false;
    card.write_byte(card.base + offset, value);
    return true;
}

void fmcard_write(unsigned bank, uint8_t address, uint8_t value) {
    // If the address could not be written, the data is dropped, as it would land in the register
    // chosen before.
    if (card.base != 0 && write_when_ready(banks[bank].address, address))
        write_when_ready(banks[bank].data, value);
}

void write_carrier_levels(unsigned bank, unsigned channel, bool silent) {
    const channel_shadow& shadow = card.shadows[bank][channel];
    for (unsigned op = 0; op < operators; ++op) {
        // Channel 1 with algorithm 4 gets writes to 49h and 4Dh, which are 40h + 1 + 4 x 2 and 40h
        // + 1 + 4 x 3. Modulators are left alone.
        if (bit_is_set(carriers_of_algorithm[shadow.algorithm], op))
            fmcard_write(bank, total_level + channel + 4 * op, silent ? silent_level : shadow.levels[op]);
    }
}

}  // namespace

bool fmcard_init() {
    fmcard_release();
    // A failure may leave some pointers bound, so everything is cleared again. The reset below
    // then finds no base and returns at once.
    if (!load_library() || !find_card()) fmcard_release();
    fmcard_reset();
    return card.base != 0;
}

void fmcard_reset() {
    if (card.base == 0) return;
    // The caller is blocked for both phases, about 300 ms together.
    for (const uint32_t control : {control_reset, control_run}) {
        card.write_long(card.base + control_register, control);
        Sleep(reset_phase_ms);
    }
}

void fmcard_release() {
    card = {};
}

void fmcard_mute(fmcard_output output) {
    const bool silent = output == fmcard_output::silent;
    fmcard_write(0, psg_mixer, silent ? psg_all_off : card.psg_mixer_shadow);
    for (unsigned channel = 0; channel < channels_in_bank; ++channel) {
        for (unsigned bank = 0; bank < banks.size(); ++bank) write_carrier_levels(bank, channel, silent);
    }
}
