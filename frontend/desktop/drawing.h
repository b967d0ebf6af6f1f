// Bitmaps and fonts, for the windows that draw with GDI.
#pragma once

#include <optional>
#include <string_view>

#include "frontend/logic/rect.h"
#include "frontend/win32.h"
#include "support/bytes.h"

// From the bytes of an uncompressed BMP file; null for any others.
gdi_object<HBITMAP> bitmap_from_file_image(byte_view file);

std::optional<extent> bitmap_size(HBITMAP bitmap);  // nothing for null

// All of it, with its top-left corner at `origin`.
void bitmap_draw(HDC dc, HBITMAP bitmap, point origin = {});

// `face` is Shift-JIS under any code page. A positive height is a line's, and a negative one its letters'.
gdi_object<HFONT> fixed_pitch_font(std::string_view face, int height, BYTE character_set = SHIFTJIS_CHARSET);
