/*
 * Converts text between UTF-8, UTF-16, the host's ANSI code page and Shift-JIS, and recognises
 * byte-order marks. UTF-16 is the hub: the UTF-8 steps are done here with one table for both
 * directions, and the code page functions do the rest. A conversion from UTF-8 that meets
 * something it cannot decode returns what came before it.
 */
#include "support/textcode.h"

#include "support/bits.h"
#include "support/host/codepage.h"

namespace {

constexpr unsigned bits_per_continuation = 6;
constexpr uint8_t continuation_mask = 0xC0;
constexpr uint8_t continuation_mark = 0x80;

// UTF-8 sequences by their number of continuation bytes.
struct sequence_form {
    uint8_t lead_mask;
    uint8_t lead_mark;
    // The first value too large for this form.
    uint32_t limit;
};
// The index is the number of continuation bytes, which both directions rely on.
constexpr sequence_form forms[] = {{0x80, 0x00, 0x80}, {0xE0, 0xC0, 0x800}, {0xF0, 0xE0, 0x10000}};

}  // namespace

std::string ucs2_to_utf8(std::u16string_view text) {
    std::string result;
    for (const char16_t unit : text) {
        // 3042h is below 10000h but not 800h, so it takes two continuation bytes: E3h 81h 82h. The
        // last limit is above any char16_t, so the search always ends. Surrogates get no special
        // treatment; each becomes three bytes of its own.
        unsigned more = 0;
        while (unit >= forms[more].limit) ++more;
        result += static_cast<char>(forms[more].lead_mark | unit >> (more * bits_per_continuation));
        while (more-- > 0) {
            result += static_cast<char>(continuation_mark |
                                        bit_field(unit, more * bits_per_continuation, bits_per_continuation));
        }
    }
    return result;
}

std::u16string utf8_to_ucs2(std::string_view text) {
    std::u16string result;
    for (byte_reader reader(bytes_of_text(text)); reader.left() > 0;) {
        const auto lead = reader.read<uint8_t>();
        const auto form =
            std::ranges::find_if(forms, [&](auto f) { return (lead & f.lead_mask) == f.lead_mark; });
        // A stray continuation byte and the lead of a four-byte sequence both match no form.
        if (form == std::end(forms)) break;
        // The lead's remaining bits are the highest ones: E3h leaves 3, and each continuation byte
        // shifts in six more.
        unsigned unit = lead & ~form->lead_mask;
        for (auto more = form - forms; more > 0; --more) {
            const auto byte = reader.read<uint8_t>();
            if ((byte & continuation_mask) != continuation_mark) return result;
            unit = unit << bits_per_continuation | (byte & ~continuation_mask);
        }
        result += static_cast<char16_t>(unit);
    }
    return result;
}

std::u16string textcode_utf16_from_ansi(std::string_view text) {
    return codepage_decode(codepage::ansi, text);
}

std::string textcode_ansi_from_utf16(std::u16string_view text) {
    return codepage_encode(codepage::ansi, text);
}

std::string textcode_utf8_from_ansi(std::string_view text) {
    return ucs2_to_utf8(textcode_utf16_from_ansi(text));
}

std::string textcode_ansi_from_utf8(std::string_view text) {
    return textcode_ansi_from_utf16(utf8_to_ucs2(text));
}

std::string textcode_sjis_from_utf8(std::string_view text) {
    // Always Shift-JIS, whatever the host's ANSI code page is.
    return codepage_encode(codepage::sjis, utf8_to_ucs2(text));
}

text_codec textcode_detect(byte_view first_bytes) {
    using enum text_codec::encoding;
    const std::string_view start = text_of_bytes(first_bytes);
    // The length lets the caller skip the mark. Input shorter than a mark cannot match it.
    if (start.starts_with("\xEF\xBB\xBF")) return {utf8, 3};
    if (start.starts_with("\xFF\xFE")) return {utf16_little, 2};
    if (start.starts_with("\xFE\xFF")) return {utf16_big, 2};
    return {ansi, 0};
}
