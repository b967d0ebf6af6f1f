/*
 * Turns register writes and MIDI messages into lit keys on up to 16 rows. MIDI messages change the
 * rows at once. FM and PSG notes go through a ring instead: the sound calls and the pitch tracking
 * of keyview_frame push key events, and keyview_ring_step applies them about a frame later.
 * keyview_draw then paints what the rows have gathered since the last draw. Voices, PSG states and
 * the ring belong to one board layout, so lay_out_board resets them together; the FM channel and
 * chip numbers passed in are indices into fm_voices and psgs.
 */
#include "frontend/windows/logic/keyview.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "audio/boards/opn_shadow.h"
#include "audio/chips/opn_registers.h"
#include "audio/chips/ssg.h"
#include "audio/midi/midi.h"
#include "frontend/windows/logic/key_notes.h"
#include "machine/core/host.h"
#include "support/ring.h"

namespace {

keyview_mode shown_mode;
std::array<key_row, keyview_max_rows> rows;
key_colours colours;
bool needs_whole_picture;
// Counted in every mode and handed to the rows at the next draw, so that fading follows emulated
// frames and not the number of draws.
unsigned frames_since_draw;

void release_all_keys() {
    for (key_row& row : rows) row.release_all();
}

// ---- The event ring. What the generators play waits here, a frame's worth between two separators.

struct key_event {
    enum { key_on, key_off, separator } kind;
    uint8_t row = 0;
    uint8_t note = 0;
};

constexpr size_t ring_capacity = 2048;
ring<key_event, ring_capacity> events;
unsigned frames_ahead;  // separators that an overflow has taken out before their time

// True for a separator.
bool apply_oldest_event() {
    const key_event event = events.pop();
    if (event.kind == key_event::key_on) rows[event.row].key_on(event.note);
    if (event.kind == key_event::key_off) rows[event.row].key_off(event.note);
    return event.kind == key_event::separator;
}

// A full ring makes room by applying its oldest event early, so no key event is lost. If that was
// a separator, its frame has ended ahead of time, and a later step must not end another one for
// it.
void keyview_ring_push(key_event event) {
    if (events.size() == ring_capacity && apply_oldest_event()) ++frames_ahead;
    events.push(event);
}

// Applies events up to the oldest separator, then closes the current frame with a new one. With A,
// separator, B in the ring, a step applies A and leaves B, separator; B waits for the next step. A
// ring without a separator, as after lay_out_board, is emptied.
void keyview_ring_step() {
    if (frames_ahead) {
        --frames_ahead;
    } else {
        while (!events.empty() && !apply_oldest_event()) {
        }
    }
    keyview_ring_push({key_event::separator});
}

// ---- The generators' channels

// A channel plays one note at a time.
struct voice {
    uint8_t row = 0;
    uint8_t note = 0;
    uint16_t pitch = 0;  // as in its registers

    void strike(uint8_t new_note) {
        note = new_note;
        keyview_ring_push({key_event::key_on, row, note});
    }
    void release() const { keyview_ring_push({key_event::key_off, row, note}); }

    // Stores the pitch in any case, so that a change is reported once.
    bool takes_new_pitch(uint16_t now) { return std::exchange(pitch, now) != now; }
};

struct fm_voice {
    voice played;
    unsigned bank;
    unsigned channel;  // in the bank
    uint8_t keyed_operators = 0;

    // Builds the layout that note_of_fm_pitch takes: the low register gives bits 0-7, and six bits
    // of the high one give the block and the rest of the F-number.
    uint16_t register_pitch() const {
        const opn_bank& registers = opn_shadow.banks[bank];
        return make_word(registers[opn_reg::pitch_low + channel],
                         bit_field(registers[opn_reg::pitch_high + channel], 0, 6));
    }
};

constexpr unsigned bank_channels = 3;
constexpr unsigned psg_channels = 3;

struct psg_voices {
    std::array<voice, psg_channels> played;
    // True from a channel's key-on to its key-off, so that neither is sent twice.
    std::array<bool, psg_channels> sounding{};
    uint8_t tones_off = 0;  // the mixer's bits
};

soundboard_type board_bits;
unsigned board_rows;
std::vector<fm_voice> fm_voices;
std::vector<psg_voices> psgs;

// Channels beyond the 16 rows or the 12 voices are left out. With first_bank 0, channel 4 becomes
// channel 1 of bank 1.
void add_fm_rows(unsigned count, unsigned first_bank) {
    constexpr unsigned max_fm_channels = 12;
    for (unsigned i = 0; i < count && board_rows < rows.size() && fm_voices.size() < max_fm_channels; ++i)
        fm_voices.push_back(
            {{static_cast<uint8_t>(board_rows++)}, first_bank + i / bank_channels, i % bank_channels});
}

void add_psg_rows() {
    // A PSG gets all three rows or none, and needs a chip at its index in ssg_chips.
    if (board_rows + psg_channels > rows.size() || psgs.size() == ssg_chips.size()) return;
    for (voice& channel : psgs.emplace_back().played) channel.row = board_rows++;
}

// Gives every channel its row, silent, and forgets what was waiting to be shown.
void lay_out_board() {
    using enum soundboard_type;
    constexpr struct {
        soundboard_type board;
        unsigned fm_channels;
        unsigned psg_count;
    } generators[] = {{pc9801_26, 3, 1}, {pc9801_86, 6, 1}, {pc9801_118, 6, 1},
                      {speak, 6, 1},     {spark, 12, 1},    {amd98, 0, 3}};
    const auto has = [](soundboard_type board) {
        return static_cast<uint32_t>(board_bits) & static_cast<uint32_t>(board);
    };

    board_rows = frames_ahead = 0;
    fm_voices.clear();
    psgs.clear();
    events.clear();
    // The order of the table sets the row and voice numbers. With both pc9801_26 and pc9801_86,
    // the former has FM on rows 0-2, read from bank 2, and its PSG on rows 3-5; the latter has
    // rows 6-14.
    for (const auto& [board, fm_channels, psg_count] : generators) {
        if (!has(board)) continue;
        const bool is_second_chip = board == pc9801_26 && has(pc9801_86);
        add_fm_rows(fm_channels, is_second_chip ? 2 : 0);
        for (unsigned i = 0; i < psg_count; ++i) add_psg_rows();
    }
}

void keyview_fm_note_on(fm_voice& fm) {
    // The operators may change without a silence between, and the former note would then stay lit.
    fm.played.release();
    fm.played.pitch = fm.register_pitch();
    fm.played.strike(note_of_fm_pitch(fm.played.pitch));
}

// Follows slides while an operator is keyed. A slide within one key strikes it again; one that
// reaches another key releases the old key first.
void keyview_fm_track(fm_voice& fm) {
    if (!fm.keyed_operators || !fm.played.takes_new_pitch(fm.register_pitch())) return;
    const uint8_t note = note_of_fm_pitch(fm.played.pitch);
    if (note != fm.played.note) fm.played.release();
    fm.played.strike(note);
}

uint16_t psg_period(unsigned chip, unsigned channel) {
    const uint8_t* const period = &ssg_chips[chip].registers[ssg_reg::tone_periods + 2 * channel];
    return bit_field(load_le<uint16_t>(period), 0, 12);
}

// Bit 4, which hands the level over to the envelope, counts as a level too, whatever the envelope
// is doing.
bool psg_has_level(unsigned chip, unsigned channel) {
    return bit_field(ssg_chips[chip].registers[ssg_reg::levels + channel], 0, 5);
}

void psg_switch_off(unsigned chip, unsigned channel) {
    if (std::exchange(psgs[chip].sounding[channel], false)) psgs[chip].played[channel].release();
}

// Does nothing for a channel that already sounds, so a change from one level to another does not
// strike the key again.
void psg_switch_on_if_audible(unsigned chip, unsigned channel) {
    psg_voices& psg = psgs[chip];
    if (psg.sounding[channel] || bit_is_set(psg.tones_off, channel) || !psg_has_level(chip, channel)) return;
    psg.sounding[channel] = true;
    voice& played = psg.played[channel];
    played.pitch = psg_period(chip, channel);
    played.strike(note_of_psg_period(played.pitch));
}

void keyview_psg_track(unsigned chip) {
    for (unsigned channel = 0; channel < psg_channels; ++channel) {
        voice& played = psgs[chip].played[channel];
        if (!psgs[chip].sounding[channel] || !played.takes_new_pitch(psg_period(chip, channel))) continue;
        // Unlike with FM, a new pitch on the same key sends nothing.
        if (const uint8_t note = note_of_psg_period(played.pitch); note != played.note) {
            played.release();
            played.strike(note);
        }
    }
}

unsigned shown_rows() {
    return shown_mode == keyview_mode::midi ? midi::channels
           : shown_mode == keyview_mode::fm ? board_rows
                                            : 0;
}

}  // namespace

// ---- From the sound emulation

void keyview_set_layout(soundboard_type board) {
    board_bits = board;
    lay_out_board();
    // The ring that was just cleared may have held key-offs, so the lit keys are released here.
    release_all_keys();
}

void keyview_fm_keyon(unsigned channel, uint8_t value) {
    if (shown_mode != keyview_mode::fm || channel >= fm_voices.size()) return;
    fm_voice& fm = fm_voices[channel];
    const uint8_t operators = value >> 4;
    // Writing the same operators again is no new note, but going from one nonzero set to another
    // is.
    if (std::exchange(fm.keyed_operators, operators) == operators) return;
    operators ? keyview_fm_note_on(fm) : fm.played.release();
}

void keyview_psg_mixer(unsigned chip) {
    if (shown_mode != keyview_mode::fm || chip >= psgs.size()) return;
    const uint8_t tones_off = bit_field(ssg_chips[chip].registers[ssg_reg::mixer], 0, psg_channels);
    // Stored before the loop, because psg_switch_on_if_audible reads it.
    if (std::exchange(psgs[chip].tones_off, tones_off) == tones_off) return;

    // A channel that stays enabled goes dark too, until its level is next written.
    for (unsigned channel = 0; channel < psg_channels; ++channel)
        psgs[chip].sounding[channel] ? psg_switch_off(chip, channel)
                                     : psg_switch_on_if_audible(chip, channel);
}

void keyview_psg_volume(unsigned chip, unsigned channel) {
    if (shown_mode != keyview_mode::fm || chip >= psgs.size()) return;
    psg_has_level(chip, channel) ? psg_switch_on_if_audible(chip, channel) : psg_switch_off(chip, channel);
}

void keyview_midi(uint8_t status, uint8_t data1, uint8_t data2) {
    if (shown_mode != keyview_mode::midi) return;
    using namespace midi::controller;
    key_row& row = rows[midi::channel_of(status)];
    const uint8_t note = data1 & midi::data_mask;
    switch (midi::kind_of(status)) {
    // In MIDI, a note-on with velocity 0 is a note-off.
    case midi::note_on: return data2 ? row.key_on(note) : row.key_off(note);
    case midi::note_off: return row.key_off(note);
    case midi::control_change:
        if (data1 == all_sound_off || data1 == reset_all || data1 == all_notes_off) row.release_all();
    }
}

// ---- From the window

void keyview_set_mode(keyview_mode mode) {
    if (std::exchange(shown_mode, mode) == mode) return release_all_keys();
    rows.fill({});
    needs_whole_picture = true;
    lay_out_board();
}

void keyview_set_palette(const colour_converter& convert) {
    // The shades are pixel values made by the converter, so a new one means computing them again
    // and repainting everything.
    colours = key_colours_for(convert);
    needs_whole_picture = true;
}

void keyview_frame(unsigned frames) {
    frames_since_draw += frames;
    if (shown_mode != keyview_mode::fm || frames == 0) return;
    // Pitch changes go in before the separator that keyview_ring_step pushes, so that they belong
    // to the frames just run.
    for (fm_voice& fm : fm_voices) keyview_fm_track(fm);
    for (unsigned chip = 0; chip < psgs.size(); ++chip) keyview_psg_track(chip);
    while (frames--) keyview_ring_step();
}

extent keyview_size() {
    return keyview_size_of(shown_rows());
}

bool keyview_draw(const pixel_buffer& buffer, bool force) {
    bool drawn = std::exchange(needs_whole_picture, false) || force;
    if (drawn) {
        // The rows start one pixel in and do not paint this border.
        pixel_fill_rect(buffer, rect_at({}, {keyview_size().x, 1}), colours.black_key[0]);
        pixel_fill_rect(buffer, rect_at({}, {1, buffer.height}), colours.black_key[0]);
        for (key_row& row : rows) row.invalidate();
    }
    // Taken once for all rows, so that each fades by the same amount.
    const unsigned frames = std::exchange(frames_since_draw, 0);
    for (unsigned i = 0; i < shown_rows(); ++i)
        drawn |= rows[i].draw(buffer, 1, 1 + i * key_row_height, colours, frames);
    return drawn;
}
