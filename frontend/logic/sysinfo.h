// Describes the running machine by filling in the placeholders of a text. Their case does not matter.
//
//   %VER%    ver.0.82          %GDC%     EGC CG-Window 5MHz
//   %CPU%    80486             %GDC2%    24.83kHz / 56.4Hz
//   %CLOCK%  49.2MHz           %TEXT%    width-80
//   %BASE%   5MHz              %GRPH%    Analog page-0
//   %MEM1%   640KB + 1024KB    %SND%     PC-9801-86
//   %MEM2%   1664KB            %EXSND%   the same, and two lines on the board's PCM
//   %MEM3%   1.6MB             %BIOS%    bios.rom, sound.rom
//   %%       %                 %RHYTHM%  BSC_TR
//                              %DISP%    true color (window)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/core/settings.h"

std::string sysinfo_copy_name(std::string_view name);

struct sysinfo_context {
    std::string_view line_separator = "\r\n";                            // written for each line feed
    std::string (*fallback)(std::string_view name) = sysinfo_copy_name;  // for names that are not above
};

// A result longer than `max_bytes` is cut between two Shift-JIS characters.
std::string sysinfo_expand(std::string_view pattern, size_t max_bytes = SIZE_MAX,
                           const sysinfo_context& context = {});

// ---- For a fallback that says the same things in other words

struct sysinfo_placeholder {
    std::string_view name;
    std::string (*text)();
};
const sysinfo_placeholder* sysinfo_find(std::span<const sysinfo_placeholder> table, std::string_view name);

enum class sysinfo_language { english, japanese };  // the Japanese is UTF-8

std::string sysinfo_board_name(sysinfo_language language);
std::string sysinfo_rom_names(sysinfo_language language);
std::string sysinfo_screen_mode(sysinfo_language language);
std::string sysinfo_rhythm();
