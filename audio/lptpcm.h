// An 8-bit digital-to-analogue converter on the printer port. A byte holds its level until the next is
// written.
#pragma once

#include "machine/core/comm_port.h"

comm_port* lptpcm_create();
