/*
 * Sorts a stream of bytes into messages with a small state machine. From idle, begin() decides
 * whether a byte opens a message of known length or an exclusive one; the bytes then collect in
 * one buffer until the count or the end byte is reached, and finish() returns to idle.
 */
#include "frontend/host/ports/logic/midi_parser.h"

namespace {

constexpr midi_parse_result incomplete{0};
constexpr midi_parse_result ignored{1};

constexpr bool is_real_time(uint8_t byte) {
    using namespace midi;
    return byte == timing_clock || byte == start || byte == resume || byte == stop ||
           byte == active_sensing || byte == system_reset;
}

// 0 for a status that starts no message of a fixed length.
constexpr unsigned fixed_length(uint8_t status) {
    switch (status) {
    case midi::song_position: return 3;
    case midi::time_code:
    case midi::song_select: return 2;
    case midi::cable_select: return 1;
    default: return midi::message_length(status);
    }
}

}  // namespace

midi_parse_result midi_parser::feed(uint8_t byte) {
    // Tested before the state, so a clock byte in the middle of another message leaves that
    // message intact.
    if (is_real_time(byte)) return ignored;
    if (state_ == state::discarding) {
        // The rest of an overlong message is swallowed up to the next status byte, which may begin
        // a new one.
        if (!midi::is_status(byte)) return ignored;
        state_ = state::idle;
    }
    if (state_ == state::idle && !begin(byte)) return ignored;

    buffer_[length_++] = byte;
    return state_ == state::exclusive ? continue_exclusive(byte) : continue_counted();
}

bool midi_parser::begin(uint8_t byte) {
    if (midi::is_channel_status(byte)) running_status_ = byte;
    length_ = 0;
    // Running status: after 0x90 0x3C 0x40, the byte 0x3E gets 0x90 put before it, and a following
    // 0x40 completes the second note.
    if (!midi::is_status(byte)) buffer_[length_++] = byte = running_status_;

    expected_length_ = fixed_length(byte);
    if (expected_length_ != 0) state_ = state::counted;
    if (byte == midi::exclusive) state_ = state::exclusive;
    return state_ != state::idle;
}

midi_parse_result midi_parser::continue_counted() {
    if (length_ < expected_length_) return incomplete;

    // A full time code is a universal exclusive message, which some programs start with the time code status.
    if (buffer_[0] == midi::time_code &&
        (buffer_[1] == midi::universal_non_real_time || buffer_[1] == midi::universal_real_time)) {
        // The two bytes collected so far stay in the buffer as the start of the exclusive message.
        state_ = state::exclusive;
        return incomplete;
    }
    for (unsigned i = 1; i < length_; ++i) buffer_[i] &= midi::data_mask;
    return finish(midi::is_channel_status(buffer_[0]));
}

midi_parse_result midi_parser::continue_exclusive(uint8_t byte) {
    if (byte == midi::end_of_exclusive) return finish(true);
    // Tested after the end byte, so a message that fills the buffer exactly is still passed on.
    if (length_ == buffer_.size()) state_ = state::discarding;
    return incomplete;
}

midi_parse_result midi_parser::finish(bool pass_on) {
    state_ = state::idle;
    return {length_, std::span(buffer_).first(pass_on ? length_ : 0)};
}
