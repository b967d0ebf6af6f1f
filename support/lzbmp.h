// The packed form of the program's built-in pictures.
//
//   3 bytes   unpacked size
//   1 byte    split: how many low bits of a back reference hold its length
//   items     in groups of eight behind a flag byte, most significant bit first
//               0  one literal byte
//               1  a big-endian word: distance - 1 above the split, length - 1 below it
#pragma once

#include "support/bytes.h"

// Empty when the blob is malformed.
byte_vector lzbmp_decode(byte_view blob);
