// The text of a debug view, laid out in the cells of a fixed-pitch font.
//
//   EAX=00000000 EBX=00000000 ECX=00000000 EDX=00000000          registers
//   1000:0010 b8 34 12 00 00 00 00 00 00 00 00 00 00 00 00 00    a segment
//   00010010  b8 34 12 00 00 00 00 00 00 00 00 00 00 00 00 00    main memory
//   1000:0010  mov    ax, 1234                                   a listing
//   0030  71 00 00    0d 00 00    33 00 00    01 00 00           sound registers
#pragma once

#include <string>
#include <vector>

#include "frontend/debug/logic/view_model.h"

// The rows from the view's first on: `count` of them, or fewer where they end.
std::vector<std::string> debug_view_rows(debug_view& view, uint32_t count);
