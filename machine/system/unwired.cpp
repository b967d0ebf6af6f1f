// Signals whose devices do not exist yet.
#include "machine/core/wiring.h"

void bios_trap(uint32_t) {}
