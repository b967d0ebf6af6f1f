// The host drive: a folder of the host, served to DOS as a network drive.
//
// A driver in the guest hooks the DOS network redirector (INT 2Fh, AH = 11h) and writes to port 7EFh:
//
//   "open_hostdrv"   0000:0600h points at its drive number, DOS version and the address of the DOS data area
//   "intr_hostdrv"   serve the call whose registers lie at SS:BP; CF must be set to allow calls that name a
//                    file. ZF comes back set when the call was for this drive
//   "close_hostdrv"
//
// Files can be listed, read, written and created, but never renamed or deleted.
#pragma once

#include "machine/core/statefile_io.h"

void open_hostdrv();
void intr_hostdrv();
void close_hostdrv();  // also at a reset, before a state is loaded and at shutdown

// There is a section only while the drive is open.
int hostdrv_state_save(statefile_handle& section);
int hostdrv_state_load(statefile_handle& section);
