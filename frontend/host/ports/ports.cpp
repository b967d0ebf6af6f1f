// What each of the machine's port slots is connected to, as the profile has it.
#include "audio/lptpcm.h"
#include "frontend/host/ports/midi_port.h"
#include "frontend/host/ports/serial_port.h"
#include "frontend/logic/frontend_config.h"
#include "machine/core/host.h"

namespace {

comm_port* connect_midi(comm_port_config& config) {
    comm_port* const port = midiport_create(config.midi_out, config.midi_in, config.module);
    if (!port) return nullptr;
    // The pointers travel as void* and are cast back without a check, so this has to be a
    // character string and the next one a bool.
    port->message(*port, comm_message::set_map_file, config.define_file.data());
    port->message(*port, comm_message::set_map_enabled, &config.use_define_file);
    return port;
}

comm_port* connect_as(comm_port_config& config) {
    if (config.port == comm_connect_none || config.port > comm_connect_midi) return nullptr;
    if (config.port == comm_connect_midi) return connect_midi(config);
    // A value left over from the tests above is the number of a host serial port: n opens COMn.
    return serial_create(config.port, config.mode, config.speed);
}

comm_port* connect_slot(port_slot slot) {
    switch (slot) {
    case port_slot::com1:
    case port_slot::com2:
    // The slot's value is the index, so the three slots must be numbered in the order of the
    // configuration array.
    case port_slot::com3: return connect_as(frontend_config.com[static_cast<size_t>(slot)]);
    case port_slot::printer: return frontend_config.jast_snd ? lptpcm_create() : nullptr;
    case port_slot::mpu98: return connect_as(frontend_config.mpu);
    }
    return nullptr;
}

}  // namespace

comm_port* port_create(port_slot slot) {
    comm_port* const port = connect_slot(slot);
    // Never null: a slot with nothing connected, or whose device did not open, gets the shared
    // null port.
    return port ? port : &comm_port_null;
}
