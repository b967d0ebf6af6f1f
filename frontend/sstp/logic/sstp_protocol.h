// The texts of the Sakura Script Transfer Protocol, all in Shift-JIS.
//
//   SEND SSTP/1.2                        SSTP/1.1 200 OK
//   Sender: Veskamorenta II              the choice that the user made, if the script offered any
//   Script: \h\s0 ... \e
//   Option: notranslate
//   Charset: Shift_JIS
//   (an empty line)
#pragma once

#include <string>
#include <string_view>

inline constexpr size_t sstp_longest_request = 1024;
inline constexpr size_t sstp_longest_reply = 4095;

// A script that is too long loses its end; the request is always whole.
std::string sstp_request(std::string_view script);

// Whether the user has picked a choice that starts with いい.
bool sstp_reply_agrees(std::string_view reply);
