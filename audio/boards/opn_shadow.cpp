/*
 * Gives the register shadow its starting values, checks one that was loaded, and plays a bank back
 * into the FM or drum generator register by register.
 */
#include "audio/boards/opn_shadow.h"

#include "audio/chips/drums.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opn_registers.h"
#include "support/bits.h"

opn_register_shadow opn_shadow;

void opn_shadow_reset() {
    opn_shadow = {};
    opn_shadow.extended_status_mask = low_byte(~opn_extended_flags);
    opn_shadow.fm_channels = fm_bank_channels;
    for (opn_bank& bank : opn_shadow.banks) {
        std::fill(&bank[opn_reg::detune_multiple], &bank[opn_reg::ssg_envelope], 0xFF);
        // Both outputs are on from the start, so a channel is heard even if the guest never writes
        // its pan register.
        std::fill(&bank[opn_reg::pan], &bank[opn_reg::fm_end], opn_to_left | opn_to_right);
    }
    opn_shadow.banks[0][opn_reg::chip_id] = 1;
}

bool opn_shadow_state_is_valid() {
    return std::ranges::max(opn_shadow.address) < 2 * opn_reg::extended &&
           (opn_shadow.port_offset == 0 || opn_shadow.port_offset == opn_ports_moved_up);
}

void fmg_replay(unsigned first_channel, const opn_bank& bank) {
    for (uint8_t reg = opn_reg::detune_multiple; reg < opn_reg::pitch_low; ++reg)
        fmg_write_reg(first_channel, reg, bank[reg]);
    // Downwards, so that the high half of each pitch is latched before the low half takes it.
    for (uint8_t reg = opn_reg::fm_end - 1; reg >= opn_reg::pitch_low; --reg)
        fmg_write_reg(first_channel, reg, bank[reg]);
    // The bank's key-on register holds only the last write, which names a single channel, so the
    // keys come from fm_keys instead.
    for (unsigned channel = first_channel; channel < first_channel + fm_bank_channels; ++channel)
        fmg_keyon(channel, fm_keys.key_on[channel]);
}

void drums_replay(const opn_bank& bank) {
    for (uint8_t reg = opn_reg::rhythm_total_level; reg < opn_reg::rhythm_end; ++reg)
        drums_write_reg(reg, bank[reg]);
}
