/*
 * Reads lines from a stream through a small buffer and converts each to ANSI, and writes text
 * straight to the stream. Opening fills the buffer once to find the encoding; after that peek_unit
 * refills it whenever it runs empty. The stream is therefore usually ahead of the reader, which
 * writing has to undo.
 */
#include "support/textio.h"

#include "support/bits.h"
#include "support/sjis.h"

namespace {

using enum text_codec::encoding;

size_t unit_width(const textio& text) {
    return text.codec.kind == utf16_little || text.codec.kind == utf16_big ? 2 : 1;
}

void refill(textio& text) {
    text.filled = stream_read(text.file, text.buffer);
    text.next = 0;
}

std::optional<char16_t> peek_unit(textio& text) {
    if (text.next == text.filled) refill(text);
    // Nothing at the end of the file, and also for half a UTF-16 unit left there.
    if (text.filled - text.next < unit_width(text)) return {};
    const uint8_t* const at = &text.buffer[text.next];
    switch (text.codec.kind) {
    case utf16_little: return make_word(at[0], at[1]);
    case utf16_big: return make_word(at[1], at[0]);
    default: return at[0];
    }
}

std::optional<char16_t> take_unit(textio& text) {
    const std::optional<char16_t> unit = peek_unit(text);
    if (unit) text.next += unit_width(text);
    return unit;
}

std::string to_ansi(const textio& text, const std::u16string& units) {
    if (unit_width(text) == 2) return textcode_ansi_from_utf16(units);
    // In these encodings each unit holds one raw byte, so narrowing loses nothing. UTF-8 is
    // decoded only once the line is complete.
    const std::string bytes(units.begin(), units.end());
    return text.codec.kind == utf8 ? textcode_ansi_from_utf8(bytes) : bytes;
}

}  // namespace

std::optional<textio> textio_open_read(std::string_view path) {
    std::optional<stream> file = stream_open_read(path);
    if (!file) return {};
    textio text{std::move(*file)};
    refill(text);
    text.codec = textcode_detect({text.buffer.data(), text.filled});
    text.next = text.codec.bom_length;
    return text;
}

std::optional<textio> textio_create(std::string_view path) {
    std::optional<stream> file = stream_create(path);
    if (!file) return {};
    return textio{std::move(*file)};
}

std::optional<std::string> textio_read_line(textio& text, size_t max_length) {
    // Tells the end of the file from an empty line, which gives an empty string.
    if (!peek_unit(text)) return {};

    constexpr size_t most_units_per_byte = 3;  // a half-width katakana in UTF-8
    std::u16string units;
    std::optional<char16_t> unit;
    while ((unit = take_unit(text)) && unit != '\r' && unit != '\n') {
        // Units beyond the limit are dropped but still taken, so the next call starts on the next
        // line.
        if (units.size() < max_length * most_units_per_byte) units += *unit;
    }
    // Peeking refills the buffer if needed, so a CR LF split across two reads still counts as one
    // ending.
    if (unit == '\r' && peek_unit(text) == '\n') take_unit(text);

    const std::string line = to_ansi(text, units.substr(0, units.find(u'\0')));
    // The result may be a byte shorter than the limit, to avoid half a character.
    return line.size() > max_length ? std::string(sjis_cut(line, max_length)) : line;
}

bool textio_write_text(textio& text, std::string_view characters) {
    // With 512 bytes read and 100 used, the stream goes back 412, so the text lands where the
    // reader stopped. The buffer is dropped because it no longer matches the file.
    const auto read_ahead = static_cast<int64_t>(text.filled - text.next);
    text.next = text.filled = 0;
    return stream_seek(text.file, -read_ahead, seek_from::current) >= 0 &&
           stream_write(text.file, bytes_of_text(characters)) == characters.size();
}
