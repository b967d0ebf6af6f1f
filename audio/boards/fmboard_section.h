// The sound board in a state file: its type, and then the records of the parts that this type has.
#pragma once

#include "machine/core/statefile_io.h"

int fmboard_section_save(statefile_handle& section);
int fmboard_section_load(statefile_handle& section);
