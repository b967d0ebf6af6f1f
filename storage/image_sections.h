// The state file's sections that name the disk images. The images themselves are not saved; a check says
// which of them have changed since.
#pragma once

#include "machine/core/statefile_io.h"

// A record for each drive. A drive that was saved empty keeps the disk that it has.
int statefile_save_floppies(statefile_handle& section);
int statefile_load_floppies(statefile_handle& section);
int statefile_check_floppies(statefile_handle& section);

// The kind of every unit, then a record for each unit that has a kind.
int statefile_save_units(statefile_handle& section);
int statefile_load_units(statefile_handle& section);
int statefile_check_units(statefile_handle& section);
