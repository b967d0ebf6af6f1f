// Character sets. Source files are UTF-8; Japanese text for the guest becomes Shift-JIS here.
#pragma once

#include <string>
#include <string_view>

#include "support/bytes.h"

// The basic multilingual plane only: decoding ends at anything else, and at a malformed sequence.
std::string ucs2_to_utf8(std::u16string_view text);
std::u16string utf8_to_ucs2(std::string_view text);

std::u16string textcode_utf16_from_ansi(std::string_view text);
std::string textcode_ansi_from_utf16(std::u16string_view text);
std::string textcode_utf8_from_ansi(std::string_view text);
std::string textcode_ansi_from_utf8(std::string_view text);
std::string textcode_sjis_from_utf8(std::string_view text);

// How a text file is encoded.
struct text_codec {
    enum class encoding { ansi, utf8, utf16_little, utf16_big };
    encoding kind;
    size_t bom_length;
};

// Goes by the byte-order mark; without one the text is ANSI.
text_codec textcode_detect(byte_view first_bytes);
