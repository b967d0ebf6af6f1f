// Text files, read line by line into the ANSI code page whatever their byte-order mark says they hold.
// They may be archive members (support/stream.h). Files are written as plain ANSI.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "support/stream.h"
#include "support/textcode.h"

// Closed when it goes out of scope.
struct textio {
    stream file;
    text_codec codec{};
    std::array<uint8_t, 512> buffer{};  // read ahead: the bytes from `next` up to `filled`
    size_t next = 0;
    size_t filled = 0;
};

std::optional<textio> textio_open_read(std::string_view path);
std::optional<textio> textio_create(std::string_view path);

// The next line, cut to `max_length` bytes; CR, LF and CR LF each end one. Nothing at the end of the file.
std::optional<std::string> textio_read_line(textio& text, size_t max_length);

bool textio_write_text(textio& text, std::string_view characters);
