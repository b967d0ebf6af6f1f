// The EGC's shifter. It takes bytes or words of all four planes, drops the bits before the source's first
// one, and gives out the rest from the destination's first bit on, until the transfer's length is used up.
// Then it starts on the next transfer by itself.
//
// `egc.srcmask` tells which bits of the output belong to the transfer: none while too few have gone in.
#pragma once

#include "display/hardware/planes.h"

void egc_shift_setup();

// `lane` is 0 or 1: the half of each plane's word that goes in and comes out.
void egc_shift_byte(plane_words data, unsigned lane);
void egc_shift_word(plane_words data);

plane_words egc_shifted();
bool egc_is_descending();

[[nodiscard]] bool egc_shifter_is_valid();
