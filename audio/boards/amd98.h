// The AMD-98: three PSGs in stereo, four analogue drums and a timer on IRQ 13.
//
//   D8h D9h  write  the address of PSG 1, of PSG 2
//   DAh DBh  their data
//   DCh      write  the timer's control word          DEh  write  its count
//
// The third PSG hangs on the output ports of the other two. Port B of PSG 1 is its data bus, and port B of
// PSG 2 its control lines: 42h latches an address and 40h writes data, as bit 0 falls. Its own port B strikes
// the drums.
#pragma once

#include <cstdint>

struct amd98_state {
    uint8_t reserved0[2];
    uint8_t third_address;
    uint8_t reserved1;
};
static_assert(sizeof(amd98_state) == 4);  // saved byte for byte; any value is sound
extern amd98_state amd98;

void amd98_startup(unsigned rate);
void amd98_free_samples();
void amd98_bind();
void amd98_event();
