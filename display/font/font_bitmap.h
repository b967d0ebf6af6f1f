// A whole font as a 2048 x 2048 BMP file, black on white. The top band of 16 lines holds the single-byte
// characters; band n below it holds cell n of every row, 16 pixels a row.
#pragma once

#include "display/font/font_parts.h"
#include "support/host/hostfont.h"

// Does nothing with any other kind of file.
void read_font_bitmap(byte_view file, missing_parts& missing);

// A host that has no Japanese font hands out another, which draws the same box for every kanji.
bool draws_kanji(hostfont& host_font);

// Such a file, with the host's letters and kanji and our own pictures and rules. Without a host font, our
// own letters stand in and there are no kanji.
byte_vector draw_font_bitmap(hostfont* host_font);
