// The MPU-98II's commands, which come from the command port and from the conductor.
#include "audio/midi/midi.h"
#include "audio/midi/mpu_internal.h"
#include "machine/core/settings.h"

namespace {

constexpr uint8_t unchanged_tempo = 0x40;

enum command_code : uint8_t {
    // Up to here a command is three fields: --xx---- recording, ----xx-- playing, ------xx the message sent.
    last_transport = 0x2F,
    uart_mode = 0x3F,
    first_clock_source = 0x80,
    first_metronome = 0x83,
    first_mode_switch = 0x86,
    first_option_switch = 0x90,
    clock_to_host_off = 0x94,
    clock_to_host_on = 0x95,
    ask_play_counter = 0xA0,  // one for each track
    ask_record_counter = 0xAB,
    ask_version = 0xAC,
    ask_revision = 0xAD,
    ask_tempo = 0xAF,
    reset_relative_tempo = 0xB1,
    clear_play_counters = 0xB8,
    timebase_commands = 0xC0,
    send_channel_message = 0xD0,  // one for each track
    send_system_message = 0xDF,
    set_tempo = 0xE0,
    set_relative_tempo = 0xE1,
    set_tempo_graduation = 0xE2,
    set_clocks_per_beat = 0xE4,
    set_beats_per_measure = 0xE6,
    set_clock_to_host = 0xE7,
    set_active_tracks = 0xEC,
    set_play_counter_mask = 0xED,
    set_channels_1_to_8 = 0xEE,
    set_channels_9_to_16 = 0xEF,
};

// With eight tracks, D0h to D7h count as send_channel_message.
bool is_for_a_track(uint8_t command, uint8_t first) {
    return command >= first && command < first + mpu98ii.tracks.size();
}

void send_all_notes_off() {
    for (unsigned channel = 0; channel < midi::channels; ++channel) {
        const uint8_t status = midi::control_change | channel;
        mpu_send(std::array<uint8_t, 3>{status, midi::controller::all_notes_off, 0});
    }
}

// The defaults must be set before play is stopped. They switch off clock to host, and
// mpu_stop_play ends in mpu_stop_unneeded_ticks, which would let the tick event run on if that
// option were still set. Bytes already queued for the guest stay there.
void reset_processor() {
    send_all_notes_off();
    mpu_set_defaults();
    mpu_stop_play();
    mpu98ii.ticks_due = 0;
    mpu98ii.command = {};
}

void run_transport(uint8_t command) {
    enum { keep_playing, stop, start };
    // A command whose lowest two bits are 0 does nothing here. 0Ah has 2 in bits 2-3 and starts
    // play, 05h has 1 there and stops it; 0 and 3 leave play as it is. The recording field is not
    // looked at.
    if (bit_field(command, 0, 2) == 0) return;
    if (bit_field(command, 2, 2) == stop) mpu_stop_play();
    if (bit_field(command, 2, 2) == start) mpu_start_play();
}

// Switches come in pairs of commands: off, then on.
void set_switch(uint8_t& switches, uint8_t command) {
    // Bits 1-3 of the command number the switch and bit 0 is its new value: 95h sets bit 2 of the
    // options, and 8Fh sets bit 7 of the mode, the conductor's.
    set_bits(switches, bit(bit_field(command, 1, 3)), command & 1);
}

void run_setting(uint8_t command) {
    if (command < first_metronome) {
        mpu98ii.clock_source = command - first_clock_source;
    } else if (command < first_mode_switch) {
        mpu98ii.metronome = command - first_metronome;
    } else {
        set_switch(command < first_option_switch ? mpu98ii.mode : mpu98ii.options, command);
    }
    // This must follow set_switch, because mpu_stop_unneeded_ticks looks at the option that has
    // just been cleared. While the sequencer plays, the ticks go on regardless.
    if (command == clock_to_host_off) mpu_stop_unneeded_ticks();
    if (command == clock_to_host_on) mpu_start_ticks();
}

// For the fields that the length of a tick is derived from; writing one directly would leave
// `tick_clocks` stale.
void set_timing(uint8_t& field, uint8_t value) {
    field = value;
    mpu98ii_update_step();
}

// The interval is given in quarters of a tick; four messages in turn share out the odd quarters.
void set_clock_to_host_interval(uint8_t quarters) {
    // The row is the count of odd quarters, the column the turn. An interval of 10 quarters is 2
    // ticks and 2 quarters, so the four turns take 3, 2, 3 and 2 ticks: 10 ticks for 4 times 2.5.
    constexpr uint8_t remainders[4][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}};
    // Less than a whole tick counts as 64. An interval of 0 would make the countdown in the
    // sequencer wrap round to 255.
    const uint8_t ticks = quarters < 4 ? 64 : quarters / 4;
    for (unsigned turn = 0; uint8_t & interval : mpu98ii.cth_interval)
        interval = ticks + remainders[quarters % 4][turn++];
    // Makes the next tick load a new interval instead of finishing the old one.
    mpu98ii.cth_count = 0;
}

void append(mpu_msg_parser& parser, uint8_t byte) {
    // Bytes beyond the buffer's 512 are dropped, so `length` can serve as the size of what is
    // sent.
    if (parser.length < parser.buffer.size()) parser.buffer[parser.length++] = byte;
}

void send_collected(const mpu_msg_parser& parser) {
    mpu_send(std::span(parser.buffer).first(parser.length));
}

// These two tell whether the message is over.
bool collect_channel_message(mpu_msg_parser& parser, uint8_t byte, bool is_first) {
    if (is_first) {
        // A channel status is remembered for later messages that leave it out. After 90h 3Ch 40h,
        // the bytes 3Eh 40h go out as 90h 3Eh 40h: 3Eh is below 80h, so the remembered 90h is put
        // in front of it and counts towards the expected three bytes. A first byte of F0h or above
        // is sent alone and leaves the remembered status untouched.
        if (midi::is_channel_status(byte)) parser.running_status = byte;
        parser.expected_length = byte >= midi::exclusive ? 1 : midi::message_length(parser.running_status);
        if (parser.expected_length == 0) return true;  // a data byte, and no status to go with it
        if (!midi::is_status(byte)) append(parser, parser.running_status);
    }
    append(parser, byte);
    if (parser.length < parser.expected_length) return false;
    send_collected(parser);
    return true;
}

// Only exclusive messages are passed on.
bool collect_system_message(mpu_msg_parser& parser, uint8_t byte, bool is_first) {
    if (is_first) parser.expected_length = parser.buffer.size();
    // Stored before the tests below: the first byte must be in the buffer for the switch to read
    // it, and the closing F7h must be there to be sent with its message.
    append(parser, byte);
    switch (parser.buffer[0]) {
    case midi::exclusive:
        if (byte == midi::end_of_exclusive) send_collected(parser);
        return byte == midi::end_of_exclusive;
    case midi::song_position:
    case midi::song_select: return parser.length >= 3;
    default: return true;
    }
}

}  // namespace

// Assigning `mode` whole also clears the playing and conductor bits. The result is 100 beats a
// minute at 5 times 24 ticks a beat, or 200 ticks a second.
void mpu_set_defaults() {
    constexpr uint8_t midi_thru = 0x10;
    constexpr uint8_t send_measure_end = 0x40;
    mpu98ii.mode = midi_thru | send_measure_end;
    mpu98ii.options = 0x01;
    mpu98ii.clock_source = 0;
    mpu98ii.metronome = 1;
    mpu98ii.clocks_per_beat = 12;
    mpu98ii.beats_per_measure = 8;
    mpu98ii.cth_count = 0;
    mpu98ii.cth_interval.fill(60);
    mpu98ii.active_tracks = 0;
    mpu98ii.play_counter_mask = 0;
    mpu98ii.channel_mask = 0xFFFF;
    mpu98ii.timebase = 5;
    mpu98ii.tempo = 100;
    mpu98ii.rel_tempo = unchanged_tempo;
    mpu98ii_update_step();
}

// At 24 ticks a beat, twice the tempo is the count of ticks in five seconds.
void mpu98ii_update_step() {
    // The floor of 10 keeps a tempo of 0 from dividing by 0 below. A tempo of 100 at relative
    // tempo 40h gives 200 here; timebase 5 makes that 1000 ticks in five seconds, so a tick lasts
    // a 200th of the clock rate.
    uint32_t ticks = std::max(mpu98ii.tempo * mpu98ii.rel_tempo * 2 / unchanged_tempo, 10);
    // Capped to fit a byte. The cap affects only what the guest is told, not the length of a tick.
    mpu98ii.eff_tempo = std::min(ticks / 2, 250u);
    if (!(mpu98ii.options & mpu_option_no_timebase)) ticks *= mpu98ii.timebase;
    mpu98ii.tick_clocks = pccore_config.cpu_clock_hz * 5 / ticks;
}

// The caller must store the result in its parser's `flags`, since those decide where the next byte
// goes. The range checks at the top fall through to the switch, whose default awaits nothing.
uint8_t mpu_run_command(uint8_t command) {
    if (command <= last_transport) run_transport(command);
    if (command >= first_clock_source && command < ask_play_counter) run_setting(command);
    // C2h to C8h give timebases 2 to 8, or 48 to 192 ticks a beat. The difference is signed, so
    // that a command below C0h turns negative and fails the test.
    if (const int timebase = command - timebase_commands;
        timebase >= mpu_least_timebase && timebase <= mpu_greatest_timebase) {
        set_timing(mpu98ii.timebase, timebase);
    }
    if (is_for_a_track(command, send_channel_message))
        return mpu_awaits::channel_message | mpu_awaits::first_byte;

    switch (command) {
    case uart_mode:
        send_all_notes_off();
        mpu98ii.uart = true;
        return 0;
    case reset_relative_tempo: set_timing(mpu98ii.rel_tempo, unchanged_tempo); return 0;
    case clear_play_counters:
        // A track's play counter is its wait, so an active track is due as soon as the scan next
        // reaches it.
        for (mpu_track& track : mpu98ii.tracks) track.wait = 0;
        return 0;
    case mpu_command_reset: reset_processor(); return 0;
    case send_system_message: return mpu_awaits::system_message | mpu_awaits::first_byte;
    case set_tempo:
    case set_relative_tempo:
    // Its data byte has no effect but must still be awaited, or it would be passed on to the
    // sequencer as an answer.
    case set_tempo_graduation:
    case set_clocks_per_beat:
    case set_beats_per_measure:
    case set_clock_to_host:
    case set_active_tracks:
    case set_play_counter_mask:
    case set_channels_1_to_8:
    case set_channels_9_to_16: return mpu_awaits::data;
    default: return 0;
    }
}

// For commands that ask nothing this queues nothing, so callers need not tell them apart.
void mpu_answer_command(uint8_t command) {
    if (is_for_a_track(command, ask_play_counter)) mpu_queue(mpu98ii.tracks[command - ask_play_counter].wait);
    if (command == ask_record_counter || command == ask_revision) mpu_queue(0);
    if (command == ask_version) mpu_queue(1);
    if (command == ask_tempo) mpu_queue(mpu98ii.eff_tempo);
}

void mpu_take_data(mpu_msg_parser& parser, uint8_t byte) {
    // A command has just one data byte; with the flag cleared, the next byte is no longer taken as
    // data.
    set_bits(parser.flags, mpu_awaits::data, false);
    switch (parser.command) {
    case set_tempo:
        // A new tempo cancels the relative one, and must do so before set_timing works out the
        // tick. A relative tempo of 80h sent afterwards doubles the speed.
        mpu98ii.rel_tempo = unchanged_tempo;
        set_timing(mpu98ii.tempo, byte);
        break;
    case set_relative_tempo: set_timing(mpu98ii.rel_tempo, byte); break;
    case set_clocks_per_beat: mpu98ii.clocks_per_beat = byte; break;
    case set_beats_per_measure: mpu98ii.beats_per_measure = byte; break;
    case set_clock_to_host: set_clock_to_host_interval(byte); break;
    case set_active_tracks: mpu98ii.active_tracks = byte; break;
    case set_play_counter_mask: mpu98ii.play_counter_mask = byte; break;
    case set_channels_1_to_8: set_byte(mpu98ii.channel_mask, 0, byte); break;
    case set_channels_9_to_16: set_byte(mpu98ii.channel_mask, 1, byte); break;
    default: break;
    }
}

void mpu_collect_message(mpu_msg_parser& parser, uint8_t byte) {
    // Flags that name no kind of message leave nothing to collect: the byte is dropped and the
    // parser goes idle.
    if (!(parser.flags & mpu_awaits::any_message)) {
        parser.flags = 0;
        return;
    }
    const bool is_first = parser.flags & mpu_awaits::first_byte;
    if (is_first) parser.length = 0;
    const bool is_over = parser.flags & mpu_awaits::channel_message
                             ? collect_channel_message(parser, byte, is_first)
                             : collect_system_message(parser, byte, is_first);
    // The first-byte flag goes after any byte, the message flags only when the message is over.
    // Until then the parser keeps claiming the bytes that come.
    set_bits(parser.flags, mpu_awaits::first_byte | bits_if(is_over, mpu_awaits::any_message), false);
}
