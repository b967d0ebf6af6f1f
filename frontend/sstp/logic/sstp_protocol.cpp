/*
 * Wraps a script into one complete request and judges the reply to it, working on strings alone
 * and leaving the socket to the caller.
 */
#include "frontend/sstp/logic/sstp_protocol.h"

#include "support/sjis.h"
#include "support/strings.h"
#include "support/textcode.h"

namespace {

constexpr std::string_view request_head =
    "SEND SSTP/1.2\r\n"
    "Sender: Veskamorenta II\r\n"
    "Script: \\h\\s0";
constexpr std::string_view request_tail =
    "\\e\r\n"
    "Option: notranslate\r\n"
    "Charset: Shift_JIS\r\n"
    "\r\n";

constexpr int32_t status_ok = 200;

// Without the separator the result is empty, so a reply that is only a status line counts as no
// consent.
std::string_view text_after(std::string_view text, char separator) {
    const size_t position = text.find(separator);
    return position == text.npos ? "" : text.substr(position + 1);
}

}  // namespace

std::string sstp_request(std::string_view script) {
    // The script gets what the head and tail leave of the 1024 bytes, and the cut falls between
    // characters, never inside a double-byte one.
    script = sjis_cut(script, sstp_longest_request - request_head.size() - request_tail.size());
    // Half an escape would swallow the one that ends the script.
    while (!script.empty() && sjis_find_last_char(script, "\\") == script.size() - 1) script.remove_suffix(1);
    return std::string(request_head).append(script).append(request_tail);
}

bool sstp_reply_agrees(std::string_view reply) {
    const std::string_view status_line = reply.substr(0, reply.find('\n'));
    return status_line.starts_with("SSTP") && str_parse_decimal(text_after(status_line, ' ')) == status_ok &&
           text_after(reply, '\n').starts_with(textcode_sjis_from_utf8("いい"));
}
