// A sound board's 16 KB BIOS, from the user's "sound<board>.rom" or, failing that, "sound.rom". Without
// either, the board gets a stub whose only routine returns at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t soundrom_usual_address = 0xCC000;

extern std::string soundrom_name;  // of the file that the last reset loaded; empty for none

void soundrom_load_at(uint32_t address, std::string_view board);

// Slots 0-3 are C8000h, CC000h, D0000h and D4000h. Any other leaves the ROM out.
void soundrom_load_slot(unsigned slot, std::string_view board);
