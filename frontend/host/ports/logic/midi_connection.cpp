/*
 * Carries bytes between the guest and the two ends of a MIDI connection. A written byte goes
 * through the parser; a finished channel message has its program mapped, is noted in the channel
 * records and is then shown and sent, while an exclusive message goes to the output as it is.
 * Received bytes wait in the input queue until the guest reads them one at a time. Resets, state
 * files and the program map arrive through take_message.
 */
#include "frontend/host/ports/logic/midi_connection.h"

#include "audio/midi/midimap.h"
#include "frontend/host/ports/logic/midi_channels.h"
#include "frontend/host/ports/logic/midi_modules.h"
#include "frontend/host/ports/logic/midi_parser.h"
#include "machine/core/host.h"

namespace {

struct midi_connection : comm_port {
    midi_output output;
    std::shared_ptr<midi_input_queue> input;
    byte_view reset_message;

    midi_parser parser{};
    midi_channel_records channels = midi_channels_unset();
    midi_program_map map{};
    bool map_enabled = false;
};

midi_connection& connection_of(comm_port& port) {
    return static_cast<midi_connection&>(port);
}

void show_and_send(const midi_connection& connection, uint8_t status, uint8_t data1, uint8_t data2) {
    keyview_midi(status, data1, data2);
    connection.output.send_short(midi::pack(status, data1, data2));
}

void send_all_notes_off(const midi_connection& connection) {
    // The channel fills the low four bits of the status, so channel 9 is sent 0xB9, 0x7B, 0.
    for (unsigned channel = 0; channel < midi::channels; ++channel)
        show_and_send(connection, midi::control_change | channel, midi::controller::all_notes_off, 0);
}

void pass_on_channel_message(midi_connection& connection, uint8_t status, uint8_t data1, uint8_t data2) {
    if (midi::kind_of(status) == midi::program_change && connection.map_enabled)
        data1 = midimap_translate(connection.map, midi::channel_of(status), data1);
    // Noted after the mapping, so the records get the program number that the device was sent, not
    // the one that the guest wrote.
    midi_channels_note(connection.channels, status, data1, data2);
    show_and_send(connection, status, data1, data2);
}

unsigned write_byte(comm_port& port, uint8_t byte) {
    midi_connection& connection = connection_of(port);
    const auto [length, message] = connection.parser.feed(byte);
    // Empty while a message is unfinished, for an ignored byte, and for a system message that is
    // not passed on. The length tells these apart.
    if (message.empty()) return length;

    if (midi::is_channel_status(message[0])) {
        // A program change has only two bytes, so message[2] would lie past its end. The third
        // byte is therefore fetched with read_le.
        pass_on_channel_message(connection, message[0], message[1], read_le<uint8_t>(message, 2));
    } else {
        connection.output.send_long(message);
    }
    return length;
}

bool read_byte(comm_port& port, uint8_t& byte) {
    midi_input_queue* const input = connection_of(port).input.get();
    if (!input || input->empty()) return false;
    byte = input->pop();
    return true;
}

bool take_message(comm_port& port, comm_message code, void* value) {
    midi_connection& connection = connection_of(port);
    switch (code) {
    case comm_message::reset:
        // An unknown module name left this empty, and then the reset consists of the notes-off
        // messages alone.
        if (!connection.reset_message.empty()) connection.output.send_long(connection.reset_message);
        send_all_notes_off(connection);
        return true;
    case comm_message::load_state:
        if (!value || !midi_channels_load(connection.channels, *static_cast<byte_view*>(value))) return false;
        // The device knows nothing of the loaded records until they are sent to it.
        midi_channels_resend(connection.channels, connection.output);
        return true;
    case comm_message::save_state:
        *static_cast<byte_vector*>(value) = midi_channels_save(connection.channels);
        return true;
    case comm_message::set_map_file:
        midimap_load(connection.map, static_cast<const char*>(value));
        return true;
    case comm_message::set_map_enabled:
        connection.map_enabled = *static_cast<const bool*>(value);
        return true;
    }
    return false;
}

void release(comm_port& port) {
    // Must come before the delete, which destroys the output that these messages go through.
    send_all_notes_off(connection_of(port));
    delete &connection_of(port);
}

}  // namespace

void midi_queue_short(midi_input_queue& queue, uint32_t message) {
    // The status is the lowest byte and gives the length: 0x00403C90 is queued as 0x90, 0x3C,
    // 0x40.
    midi_queue_long(queue, bytes_of(message).first(midi::message_length(low_byte(message))));
}

void midi_queue_long(midi_input_queue& queue, byte_view bytes) {
    for (const uint8_t byte : bytes) queue.push(byte);
}

comm_port* midi_connection_create(midi_output output, std::shared_ptr<midi_input_queue> input,
                                  std::string_view module_name) {
    const auto status = [](comm_port&) -> uint8_t { return 0; };
    return new midi_connection{
        {comm_kind::serial_or_midi, read_byte, write_byte, status, take_message, release},
        std::move(output),
        std::move(input),
        midi_module_reset_message(module_name)};
}
