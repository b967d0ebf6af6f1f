/*
 * Writes the fitted sound board to a state file and reads it back. The board's type comes first,
 * and parts_of turns it into the set of records that follow, so saving and loading walk the same
 * table in the same order. On loading, each record is read straight into its live state, checked,
 * and then applied by its restore function if it has one.
 */
#include "audio/boards/fmboard_section.h"

#include "audio/boards/fifo86.h"
#include "audio/boards/musicgen.h"
#include "audio/boards/opn_boards.h"
#include "audio/boards/opn_shadow.h"
#include "audio/boards/opn_timer.h"
#include "audio/boards/soundboard.h"
#include "audio/chips/codec.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opna_adpcm.h"
#include "audio/chips/ssg.h"

namespace {

constexpr unsigned has_musicgen = 0x001;
constexpr unsigned has_opn = 0x002;
constexpr unsigned has_psg_1 = 0x020;
constexpr unsigned has_psg_2 = 0x040;
constexpr unsigned has_psg_3 = 0x080;
constexpr unsigned has_adpcm = 0x200;
constexpr unsigned has_fifo = 0x400;
constexpr unsigned has_codec = 0x800;

// A change of these sets changes which records a file holds for that board. A type without parts
// is stored as its type alone.
unsigned parts_of(soundboard_type type) {
    constexpr unsigned one_chip = has_opn | has_psg_1;
    switch (type) {
    case soundboard_type::pc9801_14: return has_musicgen;
    case soundboard_type::pc9801_26: return one_chip;
    case soundboard_type::pc9801_86: return one_chip | has_fifo;
    case soundboard_type::pc9801_26_86: return one_chip | has_psg_2 | has_fifo;
    case soundboard_type::pc9801_118: return one_chip | has_codec;
    case soundboard_type::chibi_oto: return one_chip | has_adpcm | has_fifo;
    case soundboard_type::speak:
    case soundboard_type::spark: return one_chip | has_adpcm;
    case soundboard_type::amd98: return has_psg_1 | has_psg_2 | has_psg_3;
    default: return 0;
    }
}

void restore_fifo() {
    // The gain depends on the user's volume and the resampling ratios on the mixer's rate, so they
    // are worked out again and not taken from the record.
    fifo86_update();
    soundboard_call_ext_hook(fifo86.extension_port);
}

void restore_codec() {
    codec_update();
    soundboard_call_ext_hook(codec.extension_port);
}

// In file order. What a record does not restore by itself, the board's bind replays.
const struct chunk {
    // A record belongs to the boards whose set contains this bit. The two functions may be null,
    // for a record that needs no check or no further work.
    unsigned part;
    byte_span record;
    bool (*is_valid)() = nullptr;
    void (*restore)() = nullptr;
} chunks[] = {
    {has_musicgen, bytes_of(musicgen), musicgen_state_is_valid, musicgen_restore},
    {has_opn, bytes_of(opntimer), opntimer_state_is_valid},
    {has_opn, bytes_of(opn_shadow), opn_shadow_state_is_valid},
    {has_opn, bytes_of(fm_keys)},
    {has_psg_1, ssg_chips[0].registers},
    {has_psg_2, ssg_chips[1].registers},
    {has_psg_3, ssg_chips[2].registers},
    {has_adpcm, bytes_of(adpcm), opna_adpcm_state_is_valid, opna_adpcm_update},
    {has_fifo, bytes_of(fifo86), fifo86_state_is_valid, restore_fifo},
    {has_codec, bytes_of(codec), codec_state_is_valid, restore_codec},
};

}  // namespace

int fmboard_section_save(statefile_handle& section) {
    statefile_write(section, bytes_of(soundboard_fitted));
    for (const chunk& each : chunks) {
        if (each.part & parts_of(soundboard_fitted)) statefile_write(section, each.record);
    }
    return statefile_ok;
}

int fmboard_section_load(statefile_handle& section) {
    const auto type = section.stored.read<soundboard_type>();
    // The load began by resetting the configured board. Doing it again would put its ROM over the loaded
    // memory and its codec back on the first DMA channel.
    if (type != soundboard_fitted) soundboard_reset(type);

    for (const chunk& each : chunks) {
        if (!(each.part & parts_of(type))) continue;
        // The record overwrites the live state before it is checked, so a failed load leaves the
        // parts up to this one changed.
        if (statefile_read(section, each.record) != statefile_ok) return statefile_failed;
        // The check has to precede restore, which already works with the loaded values.
        if (each.is_valid && !each.is_valid()) return statefile_failed;
        if (each.restore) each.restore();
    }
    return statefile_result(section.stored.ok());
}
