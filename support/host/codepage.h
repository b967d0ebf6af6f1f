// Conversions between UTF-16 and the two byte encodings in use: Shift-JIS, which the guest speaks, and the
// host's ANSI code page, in which paths and settings are kept. On Japanese Windows they are the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class codepage { ansi, sjis };

// Whether the byte starts a double-byte character in the ANSI code page. In a western one none does.
bool codepage_is_ansi_lead(uint8_t byte);

std::u16string codepage_decode(codepage page, std::string_view text);
std::string codepage_encode(codepage page, std::u16string_view text);
