// What the guest has written to a board's OPN chips, which cannot be read back from the generators. It is
// what a state file keeps of the FM and rhythm parts. The PSGs hold their own registers.
#pragma once

#include <array>
#include <cstdint>

using opn_bank = std::array<uint8_t, 256>;

inline constexpr uint16_t opn_ports_moved_up = 0x100;
inline constexpr uint8_t opn_extended_flags = 0x1C;  // of the extended status: those of the ADPCM part

// A board has one or two chips. The AMD-98 borrows the address latches for its first two PSGs.
struct opn_register_shadow {
    std::array<uint32_t, 2> address;  // from 100h on in the extended bank
    std::array<uint8_t, 2> last_data;
    uint16_t port_offset;  // opn_ports_moved_up or 0, as a jumper has it
    uint8_t extended_status_mask;
    uint8_t fm_channels;
    uint8_t extension_on;  // the OPNA's additions are switched in, by bit 0 of port A460h
    uint8_t reserved;
    std::array<opn_bank, 4> banks;  // of the first chip and its extended bank, then the same of the second
};
static_assert(sizeof(opn_register_shadow) == 1040);  // saved byte for byte
extern opn_register_shadow opn_shadow;

void opn_shadow_reset();
[[nodiscard]] bool opn_shadow_state_is_valid();

// These write a bank to its generator again. Held FM notes start anew; no drum is struck.
void fmg_replay(unsigned first_channel, const opn_bank& bank);
void drums_replay(const opn_bank& bank);
