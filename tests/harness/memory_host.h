// The in-memory host: machine/core/host.h implemented on one record that tests set up and look at.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "machine/core/host.h"
#include "support/bytes.h"

// The far end of a port slot.
struct scripted_port {
    std::deque<uint8_t> to_guest;
    byte_vector from_guest;
    uint8_t status = 0;
    byte_vector state;  // what it saves and loads
    int resets = 0;
    int open_count = 0;

    std::function<comm_port*()> connect;  // when set, it makes the port and nothing is scripted
};

struct memory_host {
    uint32_t tick_ms = 0;
    date_time local_time{1999, 12, 5, 31, 23, 59, 50, 0};

    std::array<scripted_port, 5> ports;
    scripted_port& port(port_slot slot) { return ports[static_cast<size_t>(slot)]; }

    mouse_sample mouse;
    uint8_t joystick = 0xFF;
    uint8_t key_lamps = 0;

    bool quit = false;
    std::vector<std::string> message_boxes;
};
extern memory_host host;

// Thrown where the real program would end from inside an instruction.
struct host_aborted {};
