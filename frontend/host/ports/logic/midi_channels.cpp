/*
 * Channel messages are noted in one record for each channel, and midi_channels_resend turns the
 * records back into messages. A value never sent is held as FFh, which no data byte can be, so it
 * is left out when resending. Saving wraps the records in a header that loading checks.
 */
#include "frontend/host/ports/logic/midi_channels.h"

namespace {

constexpr uint8_t unset = 0xFF;

struct state_blob {
    uint32_t size = sizeof(state_blob);
    std::array<char, 4> tag{'M', 'I', 'D', 'I'};
    uint32_t reserved[2]{};
    midi_channel_records channels{};
};
static_assert(sizeof(state_blob) == 528);

uint8_t& controller_of(midi_channel_record& channel, uint8_t number) {
    if (number == midi::controller::bank_low) number = midi::controller::bank;
    const size_t index =
        std::ranges::find(midi_tracked_controllers, number) - midi_tracked_controllers.begin();
    // A number outside the list is found at its end and goes to the spare byte, which is not
    // resent. Controller 7 has index 3.
    return index < channel.controllers.size() ? channel.controllers[index] : channel.untracked_controller;
}

void note_controller(midi_channel_record& channel, uint8_t number, uint8_t value) {
    using namespace midi::controller;
    if (number != all_notes_off) {
        controller_of(channel, number) = value;
        return;
    }
    // This message also puts the performance controls back to rest. The program and the
    // controllers not named here keep their values.
    channel.pressure = 0;
    channel.bend = make_word(0x00, 0x40);  // the centre
    controller_of(channel, expression) = 127;
    for (const uint8_t each : {modulation, sustain, portamento, sostenuto, soft})
        controller_of(channel, each) = 0;
}

}  // namespace

midi_channel_records midi_channels_unset() {
    midi_channel_records channels;
    // Both bytes of `bend` become FFh too, so the pitch bend also counts as unset.
    std::ranges::fill(bytes_of(channels), unset);
    return channels;
}

void midi_channels_note(midi_channel_records& channels, uint8_t status, uint8_t data1, uint8_t data2) {
    midi_channel_record& channel = channels[midi::channel_of(status)];
    switch (midi::kind_of(status)) {
    case midi::control_change: note_controller(channel, data1, data2); break;
    case midi::program_change: channel.program = data1; break;
    case midi::channel_pressure: channel.pressure = data1; break;
    case midi::pitch_bend: channel.bend = make_word(data1, data2); break;
    default: break;
    }
}

// The program goes last, when its bank has been chosen.
void midi_channels_resend(const midi_channel_records& channels, const midi_output& output) {
    for (uint8_t number = 0; const midi_channel_record& channel : channels) {
        const auto send_if_set = [&](uint8_t kind, uint8_t data1, uint8_t data2 = 0) {
            // One unset byte is enough to hold the message back. Controller 7 at 100 gives 07h |
            // 64h = 67h and is sent; with FFh the top bit is set and nothing goes out.
            if (!midi::is_status(data1 | data2)) output.send_short(midi::pack(kind | number, data1, data2));
        };
        send_if_set(midi::channel_pressure, channel.pressure);
        send_if_set(midi::pitch_bend, low_byte(channel.bend), high_byte(channel.bend));
        // Controller 0, the bank, heads the list and so precedes the program below.
        for (size_t i = 0; i < channel.controllers.size(); ++i)
            send_if_set(midi::control_change, midi_tracked_controllers[i], channel.controllers[i]);
        send_if_set(midi::program_change, channel.program);
        ++number;
    }
}

byte_vector midi_channels_save(const midi_channel_records& channels) {
    byte_vector blob;
    append_le<state_blob>(blob, {.channels = channels});
    return blob;
}

bool midi_channels_load(midi_channel_records& channels, byte_view blob) {
    // A longer blob is accepted and its rest ignored. `channels` is written only after every check
    // has passed.
    if (blob.size() < sizeof(state_blob)) return false;
    const auto stored = read_le<state_blob>(blob, 0);
    if (stored.size != sizeof(state_blob) || stored.tag != state_blob{}.tag) return false;
    channels = stored.channels;
    return true;
}
