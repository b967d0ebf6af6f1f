// The host's serial ports.
#pragma once

#include <cstdint>

#include "machine/core/comm_port.h"

// Opens COM1 to COM4 with an 8251 mode byte and a speed in bits a second. Null when that fails.
comm_port* serial_create(unsigned number, uint8_t mode, uint32_t speed);
