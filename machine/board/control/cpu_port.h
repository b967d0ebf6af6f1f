// Processor control and the NMI enable.
//
//   F0h  write  resets the processor       read  18h with an AMD-98, else 00h
//   F2h  write  opens A20                  read  -------x  A20 is closed
//   F6h  write  02h opens A20, 03h closes  read  -------x  A20 is closed       (PC-9821)
//                                                ------x-  NMI is enabled
//   50h  write  disables NMI
//   52h  write  enables it
#pragma once

#include <cstdint>

struct nmi_state {
    uint32_t enabled;
};
static_assert(sizeof(nmi_state) == 4);  // saved byte for byte
extern nmi_state nmi;

void cpu_port_bind();

void nmi_reset();
void nmi_bind();
