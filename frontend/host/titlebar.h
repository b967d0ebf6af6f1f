// The main window's title: the title setting, the floppies in drives 1 and 2, and the measured speed.
// titlebar_update and titlebar_reset_rate are declared in machine/core/host.h.
#pragma once

#include "machine/core/host.h"

// True when two seconds have passed and there are new figures.
bool titlebar_measure();
