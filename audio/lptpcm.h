// An 8-bit digital-to-analogue converter on the printer port. A byte's level holds until the next.
#pragma once

#include "machine/core/comm_port.h"

comm_port* lptpcm_create();
