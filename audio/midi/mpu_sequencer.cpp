// The MPU-98II's sequencer. Each tick starts a scan of the conductor and the tracks. The scan halts at each
// one that is due, until the guest has answered its request; ticks that pass meanwhile are made up for
// afterwards.
#include <utility>

#include "audio/midi/midi.h"
#include "audio/midi/mpu_internal.h"
#include "machine/core/event.h"

namespace {

// To the guest
constexpr uint8_t request_first_track = 0xF0;
constexpr uint8_t request_conductor = 0xF9;
constexpr uint8_t clock_to_host = 0xFD;

// From the guest. A mark in place of a timing byte says that there is nothing to do for the longest wait.
constexpr uint8_t first_mark = 0xF0;
constexpr uint8_t data_end = 0xFC;
constexpr uint8_t longest_wait = 240;

// Bits of `recv`
constexpr uint8_t awaits_timing = 0x01;
constexpr uint8_t awaits_first_byte = 0x02;
constexpr uint8_t awaits_rest = 0x04;

bool conductor_is_on() {
    return mpu98ii.mode & mpu_mode_conductor;
}

void tell_guest(uint8_t message) {
    mpu_queue(message);
    mpu_interrupt();
}

void request(uint8_t message) {
    mpu98ii.pending = message;
    mpu_interrupt();
}

void announce_end() {
    mpu98ii_link.write(midi::stop);
    tell_guest(data_end);
}

// ---- The scan

void begin_scan() {
    const auto count_down = [](uint8_t& wait) { wait -= wait != 0; };
    if (conductor_is_on()) count_down(mpu98ii.conductor.wait);
    for (unsigned number = 0; mpu_track & track : mpu98ii.tracks) {
        if (bit_is_set(mpu98ii.active_tracks, number++)) count_down(track.wait);
    }
    mpu98ii.scan = mpu_scan::conductor;
}

// These two tell whether the scan halts.
bool serve_conductor() {
    if (!conductor_is_on() || mpu98ii.conductor.wait != 0) return false;
    mpu98ii.conductor.flags |= mpu_awaits::timing | mpu_awaits::command;
    request(request_conductor);
    return true;
}

bool serve_track(unsigned number) {
    mpu_track& track = mpu98ii.tracks[number];
    if (!bit_is_set(mpu98ii.active_tracks, number) || track.wait != 0) return false;

    if (track.count != 0 && track.remaining == 0) {
        const byte_view message = std::span(track.message).first(std::exchange(track.count, 0));
        if (message[0] == data_end) {
            announce_end();
            return true;
        }
        if (midi::is_status(message[0])) mpu_send(message);
    }
    mpu98ii.recv |= awaits_timing;
    request(request_first_track + number);
    return true;
}

// Goes on from where the scan halted.
void mpu98ii_scan() {
    uint8_t& scan = mpu98ii.scan;
    while (scan != mpu_scan::idle) {
        if (scan == mpu_scan::conductor ? serve_conductor() : serve_track(scan - mpu_scan::first_track))
            return;
        if (++scan < mpu_scan::end) continue;

        scan = mpu_scan::idle;
        // A start command in mid-scan has set the count to 0 already.
        if (mpu98ii.ticks_due != 0 && --mpu98ii.ticks_due != 0) begin_scan();
    }
}

void count_clock_to_host() {
    if (mpu98ii.cth_count == 0)
        mpu98ii.cth_count = mpu98ii.cth_interval[mpu98ii.cth_index++ % mpu98ii.cth_interval.size()];
    if (--mpu98ii.cth_count == 0) tell_guest(clock_to_host);
}

// ---- The guest's answers

void take_track_timing(mpu_track& track, uint8_t byte) {
    set_bits(mpu98ii.recv, awaits_timing, false);
    track.count = 0;
    track.wait = std::min(byte, longest_wait);
    if (byte < first_mark) {
        mpu98ii.recv |= awaits_first_byte;
    } else {
        track.remaining = 0;
        mpu98ii_scan();
    }
}

void begin_track_message(mpu_track& track, uint8_t byte) {
    copy_bits(mpu98ii.recv, awaits_first_byte | awaits_rest, awaits_rest);
    if (midi::is_channel_status(byte)) track.running_status = byte;
    if (midi::is_status(byte)) {
        track.remaining = std::max(midi::message_length(byte), 1u);
    } else {
        track.message[0] = track.running_status;
        track.count = 1;
        track.remaining = midi::message_length(track.running_status) == 2 ? 1 : 2;
    }
}

void track_write(mpu_track& track, uint8_t byte) {
    if (mpu98ii.recv & awaits_timing) return take_track_timing(track, byte);
    if (mpu98ii.recv & awaits_first_byte) begin_track_message(track, byte);
    if (track.remaining != 0) {
        if (track.count < track.message.size()) track.message[track.count++] = byte;
        if (--track.remaining != 0) return;
    }
    set_bits(mpu98ii.recv, awaits_rest, false);
    mpu98ii_scan();
}

void take_conductor_timing(mpu_msg_parser& conductor, uint8_t byte) {
    conductor.wait = std::min(byte, longest_wait);
    set_bits(conductor.flags, mpu_awaits::timing | bits_if(byte >= first_mark, mpu_awaits::command), false);
    if (byte >= first_mark) mpu98ii_scan();
}

// The command takes effect at once, not when the wait before it is over.
void take_conductor_command(mpu_msg_parser& conductor, uint8_t byte) {
    conductor.command = byte;
    conductor.flags = byte < first_mark ? mpu_run_command(byte) : 0;
    mpu_answer_command(byte);
    if (byte == data_end) announce_end();
    if (!(conductor.flags & mpu_awaits::data)) mpu98ii_scan();
}

void conductor_write(mpu_msg_parser& conductor, uint8_t byte) {
    if (conductor.flags & mpu_awaits::any_message) {
        mpu_collect_message(conductor, byte);
    } else if (conductor.flags & mpu_awaits::timing) {
        take_conductor_timing(conductor, byte);
    } else if (conductor.flags & mpu_awaits::command) {
        take_conductor_command(conductor, byte);
    } else if (conductor.flags & mpu_awaits::data) {
        mpu_take_data(conductor, byte);
        mpu98ii_scan();
    } else {
        conductor.flags = 0;
    }
}

}  // namespace

void mpu_sequencer_write(uint8_t byte) {
    const bool scan_is_at_track = mpu98ii.scan >= mpu_scan::first_track;
    if (mpu98ii.recv != 0 && scan_is_at_track) {
        track_write(mpu98ii.tracks[mpu98ii.scan - mpu_scan::first_track], byte);
    } else if (mpu98ii.recv != 0) {
        mpu98ii.recv = 0;  // play was restarted, and the scan has left the track that asked
    } else if (mpu98ii.conductor.flags != 0) {
        conductor_write(mpu98ii.conductor, byte);
    } else if (scan_is_at_track) {
        mpu98ii_scan();  // any byte moves the scan on from the end of a track's data
    }
}

void mpu98ii_tick() {
    event_schedule(event_id::mpu_tick, mpu98ii.tick_clocks, mpu98ii_tick, event_from::previous_due);
    if (mpu98ii.options & mpu_option_clock_to_host) count_clock_to_host();
    if ((mpu98ii.mode & mpu_mode_playing) && mpu98ii.ticks_due++ == 0) {
        begin_scan();
        mpu98ii_scan();
    }
}

void mpu_start_ticks() {
    if (event_is_pending(event_id::mpu_tick)) return;
    event_schedule(event_id::mpu_tick, mpu98ii.tick_clocks, mpu98ii_tick, event_from::now);
}

void mpu_stop_unneeded_ticks() {
    if ((mpu98ii.mode & mpu_mode_playing) || (mpu98ii.options & mpu_option_clock_to_host)) return;
    event_cancel(event_id::mpu_tick);
}

void mpu_start_play() {
    mpu98ii.mode |= mpu_mode_playing;
    mpu98ii.ticks_due = 0;
    mpu_start_ticks();
}

void mpu_stop_play() {
    set_bits(mpu98ii.mode, mpu_mode_playing, false);
    mpu98ii.recv = 0;
    mpu98ii.scan = mpu_scan::idle;
    mpu98ii.pending = 0;
    mpu98ii.tracks = {};
    mpu98ii.conductor = {};
    mpu_stop_unneeded_ticks();
}
