/*
 * Converts between UTF-16 and a Windows code page, making each result large enough first and then
 * cutting it to the length that the system call returns.
 */
#include "support/host/codepage.h"

#include <windows.h>

namespace {

UINT number_of(codepage page) {
    return page == codepage::sjis ? 932 : CP_ACP;
}

}  // namespace

bool codepage_is_ansi_lead(uint8_t byte) {
    return IsDBCSLeadByte(byte);
}

std::u16string codepage_decode(codepage page, std::string_view text) {
    std::u16string wide(text.size(), u'\0');
    // The call returns 0 for empty text as it does on failure, so both give an empty string.
    wide.resize(MultiByteToWideChar(number_of(page), MB_PRECOMPOSED, text.data(), text.size(),
                                    reinterpret_cast<wchar_t*>(wide.data()), wide.size()));
    return wide;
}

std::string codepage_encode(codepage page, std::u16string_view text) {
    constexpr size_t most_bytes_per_unit = 4;
    std::string narrow(text.size() * most_bytes_per_unit, '\0');
    narrow.resize(WideCharToMultiByte(number_of(page), 0, reinterpret_cast<const wchar_t*>(text.data()),
                                      text.size(), narrow.data(), narrow.size(), nullptr, nullptr));
    return narrow;
}
