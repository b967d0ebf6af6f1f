// The sections that hold pointers to routines, which are stored as tags.
#pragma once

#include "machine/core/statefile_io.h"

int statefile_save_events(statefile_handle& section);
int statefile_load_events(statefile_handle& section);

int statefile_save_dmac(statefile_handle& section);
int statefile_load_dmac(statefile_handle& section);
