// Puts the bytes that a guest sends down a MIDI cable together into messages.
#pragma once

#include <array>
#include <cstdint>

#include "audio/midi/midi.h"
#include "support/bytes.h"

inline constexpr size_t longest_midi_message = 1024;

struct midi_parse_result {
    unsigned length = 0;  // of the message that the byte ended; 1 for a byte that is ignored
    byte_view message{};  // a channel or an exclusive message to pass on, good until the next byte
};

class midi_parser {
public:
    midi_parse_result feed(uint8_t byte);

private:
    enum class state { idle, counted, exclusive, discarding };

    bool begin(uint8_t byte);
    midi_parse_result continue_counted();
    midi_parse_result continue_exclusive(uint8_t byte);
    midi_parse_result finish(bool pass_on);

    state state_ = state::idle;
    uint8_t running_status_ = midi::note_off;
    unsigned length_ = 0;
    unsigned expected_length_ = 0;
    std::array<uint8_t, longest_midi_message> buffer_{};
};
