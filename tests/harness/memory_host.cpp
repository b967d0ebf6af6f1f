/*
 * Stands in for the host with one global record, `host`: tests fill in what the machine is to
 * read, and the functions here note what the machine does. A port made by port_create carries a
 * pointer to its scripted_port, through which its callbacks find the queues, status and state. The
 * pointer stays good when `host` is assigned anew, because the ports lie inside the record.
 */
#include "tests/harness/memory_host.h"

#include <utility>

memory_host host;

namespace {

// `operations` must stay the first member: script_of() and release_scripted() turn a reference to
// it back into the whole connection.
struct port_connection {
    comm_port operations;
    scripted_port* script;
};

scripted_port& script_of(comm_port& port) {
    return *reinterpret_cast<port_connection&>(port).script;
}

bool read_scripted(comm_port& port, uint8_t& byte) {
    std::deque<uint8_t>& waiting = script_of(port).to_guest;
    // With nothing queued, `byte` is left as it was.
    if (waiting.empty()) return false;
    byte = waiting.front();
    waiting.pop_front();
    return true;
}

unsigned write_scripted(comm_port& port, uint8_t byte) {
    script_of(port).from_guest.push_back(byte);
    return 1;
}

bool message_scripted(comm_port& port, comm_message code, void* value) {
    scripted_port& script = script_of(port);
    switch (code) {
    case comm_message::reset: ++script.resets; return true;
    case comm_message::save_state: *static_cast<byte_vector*>(value) = script.state; return true;
    case comm_message::load_state:
        // Loading replaces the old state, so it is emptied before the append.
        script.state.clear();
        append_bytes(script.state, *static_cast<byte_view*>(value));
        return true;
    default: return false;
    }
}

void release_scripted(comm_port& port) {
    // The count has to change before the delete, since the script is found through the connection.
    --script_of(port).open_count;
    delete reinterpret_cast<port_connection*>(&port);
}

}  // namespace

comm_port* port_create(port_slot slot) {
    // A port from `connect` is not counted in open_count.
    if (host.port(slot).connect) return host.port(slot).connect();
    // Reads the record at each call, so a test can change the status while the port is open.
    const auto status = [](comm_port& port) { return script_of(port).status; };
    ++host.port(slot).open_count;
    auto* const connection = new port_connection{{comm_kind::serial_or_midi, read_scripted, write_scripted,
                                                  status, message_scripted, release_scripted},
                                                 &host.port(slot)};
    return &connection->operations;
}

mouse_sample mousecap_read() {
    // The new value is built before the exchange, so held buttons carry over while the other
    // fields go back to their defaults.
    return std::exchange(host.mouse, {.buttons = host.mouse.buttons});
}

uint8_t joystick_read() {
    return host.joystick;
}

void softkey_set_lamps(uint8_t lamps) {
    host.key_lamps = lamps;
}

// This host has no tool window or title bar. Its key display is the front end's, closed unless a test opens
// it.
void toolwin_fdd_lamp(unsigned) {}
void toolwin_hdd_lamp() {}
void titlebar_update(unsigned) {}
void titlebar_reset_rate() {}

uint32_t host_tick_ms() {
    return host.tick_ms;
}

date_time host_local_time() {
    return host.local_time;
}

void host_quit() {
    host.quit = true;
}

void cpu_message_box(const char* caption, const char* text) {
    host.message_boxes.push_back(std::string(caption) + ": " + text);
}

void host_abort() {
    throw host_aborted{};
}
