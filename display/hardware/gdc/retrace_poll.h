// Spares the host the loop in which a guest waits for an edge of the vertical retrace:
//
//   again:  in    al, 60h     ; or A0h
//           jmp   $ + 2       ; or out 5Fh, al: any number of these delays
//           test  al, 20h     ; or and
//           jz    again       ; or jnz
//
// The status cannot change before the processor's slice ends, so the slice is simply let pass.
#pragma once

#include <cstdint>

// `next` is the address that follows the IN, or 0 when the status is being read in some other way.
void skip_retrace_poll(uint32_t next);
