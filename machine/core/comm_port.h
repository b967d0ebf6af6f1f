// The far end of a serial, MIDI or printer connection.
#pragma once

#include <cstdint>

enum class comm_kind : uint32_t { null = 0, serial_or_midi = 2, printer_pcm = 3 };

enum class comm_message {
    reset,            // silence and reset what is connected
    load_state,       // value: a byte_view* holding what save_state gave
    save_state,       // value: a byte_vector* to fill; its first 32-bit word is its size
    set_map_file,     // value: a const char* naming a MIDI instrument map
    set_map_enabled,  // value: a const bool*
};

// The status byte is the modem lines as system port B shows them, all active low.
inline constexpr uint8_t comm_status_no_dsr = 0x20;
inline constexpr uint8_t comm_status_unconnected = 0xF0;

// Each kind of port keeps its own state behind this record.
struct comm_port {
    comm_kind kind;
    bool (*read)(comm_port& port, uint8_t& byte);  // false when nothing is waiting
    unsigned (*write)(comm_port& port, uint8_t byte);
    uint8_t (*status)(comm_port& port);
    bool (*message)(comm_port& port, comm_message code, void* value);  // false when not understood
    void (*release)(comm_port& port);
};

// Stands where nothing is connected. Other kinds start as a copy and replace what they can do.
extern comm_port comm_port_null;

enum class port_slot { com1, com2, com3, printer, mpu98 };

// A device's connection: obtained from the host on first use.
class comm_link {
public:
    constexpr explicit comm_link(port_slot slot) : slot_(slot) {}

    comm_port& open();
    bool is_open() const { return port_ != nullptr; }
    void release();

    unsigned write(uint8_t byte) { return open().write(open(), byte); }
    uint8_t status() { return open().status(open()); }

    // These two leave a closed connection closed.
    bool read(uint8_t& byte) { return port_ && port_->read(*port_, byte); }
    bool message(comm_message code, void* value = nullptr) {
        return port_ && port_->message(*port_, code, value);
    }

private:
    port_slot slot_;
    comm_port* port_ = nullptr;
};
