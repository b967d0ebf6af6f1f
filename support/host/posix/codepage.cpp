// Here the ANSI code page is always Shift-JIS.
#include "support/host/codepage.h"

#include <iconv.h>

#include "support/sjis.h"

namespace {

// A unit that cannot be converted becomes '?'.
template <typename To, typename From>
std::basic_string<To> convert(iconv_t converter, std::basic_string_view<From> text) {
    // Room for the worst case both ways: a UTF-16 unit takes at most two bytes in CP932, and a
    // CP932 byte gives at most one UTF-16 unit.
    std::basic_string<To> result(2 * text.size(), To{});
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    char* out = reinterpret_cast<char*>(result.data());
    size_t in_left = text.size() * sizeof(From);
    size_t out_left = result.size() * sizeof(To);
    // On a failure iconv has moved all four values up to the unit that stopped it, so the loop
    // replaces that one and resumes behind it. A lead byte cut off at the end also comes here.
    while (in_left > 0 && iconv(converter, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1)) {
        *reinterpret_cast<To*>(out) = '?';
        in += sizeof(From);
        in_left -= sizeof(From);
        out += sizeof(To);
        out_left -= sizeof(To);
    }
    // What is left is counted in bytes: "A" decoded leaves 2 of 4, one unit, and the result
    // shrinks from 2 to 1.
    result.resize(result.size() - out_left / sizeof(To));
    return result;
}

}  // namespace

bool codepage_is_ansi_lead(uint8_t byte) {
    return sjis_is_lead(byte);
}

std::u16string codepage_decode(codepage, std::string_view text) {
    static const iconv_t converter = iconv_open("UTF-16LE", "CP932");
    return convert<char16_t>(converter, text);
}

std::string codepage_encode(codepage, std::u16string_view text) {
    static const iconv_t converter = iconv_open("CP932", "UTF-16LE");
    return convert<char>(converter, text);
}
