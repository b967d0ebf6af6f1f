/*
 * Compares, searches, cuts and copies Shift-JIS text without losing track of character boundaries.
 * The forward functions start at a boundary and step by one or two bytes, while cutting looks back
 * from the end over a run of lead bytes. Callers must therefore pass text that begins on a whole
 * character.
 */
#include "support/sjis.h"

#include <algorithm>

#include "support/bits.h"
#include "support/strings.h"

namespace {

// Whether the byte at `index` is the first of a double-byte character.
bool sjis_tail_is_lead(std::string_view text, size_t index) {
    // The byte before the run cannot be a lead, so a character starts where the run does. Its
    // bytes pair up: in 81h 81h the last is a second byte, in 81h 81h 81h it is a lead.
    size_t run = 0;
    while (run <= index && sjis_is_lead(text[index - run])) ++run;
    return run % 2 == 1;
}

}  // namespace

size_t sjis_char_len(std::string_view text) {
    if (text.empty()) return 0;
    if (!sjis_is_lead(text[0])) return 1;
    return text.size() >= 2 ? 2 : 0;
}

int sjis_compare_nocase(std::string_view a, std::string_view b) {
    bool second_byte = false;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const uint8_t left = second_byte ? a[i] : ascii_upper(a[i]);
        const uint8_t right = second_byte ? b[i] : ascii_upper(b[i]);
        if (left != right) return left < right ? -1 : 1;
        // Both bytes are equal here, so one flag serves both strings.
        second_byte = !second_byte && sjis_is_lead(left);
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool sjis_equal_nocase(std::string_view a, std::string_view b) {
    return sjis_compare_nocase(a, b) == 0;
}

int sjis_compare_prefix(std::string_view text, std::string_view prefix) {
    return sjis_compare_nocase(text.substr(0, prefix.size()), prefix);
}

size_t sjis_find_char(std::string_view text, std::string_view characters) {
    for (size_t i = 0; i < text.size(); i += sjis_is_lead(text[i]) ? 2 : 1) {
        if (characters.find(text[i]) != characters.npos) return i;
    }
    return text.npos;
}

size_t sjis_find_last_char(std::string_view text, std::string_view characters) {
    size_t last = text.npos;
    for (size_t from = 0, found; (found = sjis_find_char(text.substr(from), characters)) != text.npos;) {
        last = from + found;
        // The match is a single byte, so the next search starts on a boundary.
        from = last + 1;
    }
    return last;
}

std::string_view sjis_cut(std::string_view text, size_t max_bytes) {
    text = text.substr(0, max_bytes);
    if (!text.empty() && sjis_tail_is_lead(text, text.size() - 1)) text.remove_suffix(1);
    return text;
}

void sjis_copy(std::span<char> field, std::string_view text) {
    // Without room for the terminator, size() - 1 would wrap around.
    if (field.empty()) return;
    *std::ranges::copy(sjis_cut(text, field.size() - 1), field.begin()).out = '\0';
}

uint16_t jis_to_sjis(uint16_t code) {
    const unsigned row = bit_field(code, 8, 7);
    // 2121h gives 21h + 1Fh = 40h and (142h >> 1) ^ 20h = 81h, so 8140h.
    const unsigned cell = bit_field(code, 0, 7);
    // Two rows share a lead byte; the odd row's cells step over 7Fh.
    const unsigned second = row % 2 == 1 ? cell + 0x1F + (cell >= 0x60) : cell + 0x7E;
    return make_word(second, ((row + 0x121) >> 1) ^ 0x20);
}
