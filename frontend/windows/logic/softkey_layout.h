// The soft keyboard's keys. One table gives both its picture and what a click presses.
#pragma once

#include <optional>

#include "frontend/logic/rect.h"
#include "machine/core/variant.h"
#include "support/bytes.h"

inline constexpr extent softkey_picture_size{308, is_pc9821 ? 94 : 90};

// The lamps are drawn over the picture, in two of its colours.
inline constexpr rect softkey_caps_lamp = rect_at({6, 0}, {2, 6});
inline constexpr rect softkey_kana_lamp = rect_at({15, 0}, {2, 6});
inline constexpr uint32_t softkey_lamp_unlit = 0x3A3F3A;
inline constexpr uint32_t softkey_lamp_lit = 0x20F040;

// The key code there. CAPS and KANA come marked as keys that toggle.
std::optional<uint8_t> softkey_hit(point where);

byte_vector softkey_make_picture();  // a 4-bit BMP file
