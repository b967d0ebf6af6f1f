// The slave GDC's drawing engine. A figure is drawn at once; the status port then reports it as being drawn
// for the time that the chip would have taken.
//
// A figure starts at an address, `ead`:
//
//   bits  0-13  word in the plane, 40 to a line
//   bits 14-15  plane: E, B, R, G
//   bits 20-23  dot in the word
#pragma once

#include <cstdint>
#include <span>

#include "display/hardware/gdc/gdc_unit.h"

// What a set bit of the pattern does to its dot. Only `replace` lets a clear bit do anything.
enum class write_mode : uint8_t { replace, complement, clear, set };

void gdcdraw_line(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode);
void gdcdraw_pattern_line(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode);
void gdcdraw_arc(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode);
void gdcdraw_rect(uint32_t ead, const gdc_vector& vectw, uint16_t pattern, write_mode mode);
void gdcdraw_gchar(uint32_t ead, const gdc_vector& vectw, std::span<const uint8_t, 8> rows, write_mode mode);

// Fills in all but `dm` for a straight line.
void gdcdraw_vector_params(gdc_vector& vectw, int x1, int y1, int x2, int y2);

// The commands FIGD, GCHRD and WDAT, with the parameters that the slave holds.
void gdcdraw_figure();
void gdcdraw_gchar_command();
void gdcdraw_wdat();

// Keeps the engine busy for so many clocks more.
void gdcdraw_set_busy(int64_t clocks);
void gdcdraw_done_event();
