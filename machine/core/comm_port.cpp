/*
 * Opens device connections on demand, closes them, and supplies the port that does nothing.
 */
#include "machine/core/comm_port.h"

#include <utility>

#include "machine/core/host.h"

constinit comm_port comm_port_null{
    .kind = comm_kind::null,
    .read = [](comm_port&, uint8_t&) { return false; },
    .write = [](comm_port&, uint8_t) { return 0u; },
    .status = [](comm_port&) { return comm_status_unconnected; },
    .message = [](comm_port&, comm_message, void*) { return false; },
    .release = [](comm_port&) {},
};

comm_port& comm_link::open() {
    if (!port_) port_ = port_create(slot_);
    return *port_;
}

void comm_link::release() {
    // The link is cleared before the port's own release runs, so a second release does nothing.
    if (comm_port* const port = std::exchange(port_, nullptr)) port->release(*port);
}
