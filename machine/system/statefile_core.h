// Writers and readers of the core's and the system board's sections that are not plain records.
#pragma once

#include "machine/core/comm_port.h"
#include "machine/core/statefile_io.h"

int statefile_save_processor(statefile_handle& section);
int statefile_load_processor(statefile_handle& section);

// Main memory and the second graphics page.
int statefile_save_memory(statefile_handle& section);
int statefile_load_memory(statefile_handle& section);
int statefile_check_memory(statefile_handle& section);

int statefile_save_extmem(statefile_handle& section);
int statefile_load_extmem(statefile_handle& section);

int statefile_save_epson(statefile_handle& section);
int statefile_load_epson(statefile_handle& section);

int statefile_load_keystat(statefile_handle& section);

// What the far end of a connection keeps, such as the programs and controllers of a MIDI module.
int statefile_save_link(statefile_handle& section, comm_link& link);
int statefile_load_link(statefile_handle& section, comm_link& link);
