// The memory map of the PC-9821: which 4 KB pages of the first 16 MB the guest can reach. Each page is a
// cell, and 128 cells, half a megabyte, make a line.
//
//   grey    out of reach
//   orange  the first megabyte, and its top 384 KB again below 16 MB
//   red     extended memory, in protected mode without paging
//   green   mapped by a page table; bright where table and page have both been accessed
#pragma once

#include "frontend/logic/rect.h"
#include "frontend/windows/logic/pixel_kit.h"

inline constexpr extent memmap_view_size{392, 200};

// Page tables may change at any time. Without them the picture changes only with the processor's mode.
bool memmap_view_is_stale();

void memmap_view_draw(const pixel_buffer& buffer, const colour_converter& convert);
