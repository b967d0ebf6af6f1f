// GIF87a files of one picture.
#pragma once

#include <cstdint>
#include <span>

#include "support/bytes.h"

// At most 256 colours, as 0x00RRGGBB. The pixels index them, row after row from the top; there is at least
// one.
byte_vector gif_encode(uint16_t width, uint16_t height, std::span<const uint32_t> colours, byte_view pixels);
