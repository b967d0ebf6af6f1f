// What the mascot is given to say: Sakura Script in Shift-JIS. Most occasions have several texts, of which
// one is drawn at random.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Mascot programs with one of these window classes get a greeting of their own.
inline constexpr std::array sstp_mascot_classes{"SSTPMascot", "SSTPBalloon", "SSTPServer", "DesktopMascot"};

std::string sstp_script_greeting(std::optional<size_t> mascot_class);
std::string sstp_script_about();
std::string sstp_script_config();
std::string sstp_script_second_start();
std::string sstp_script_no_screen();

// The choice that agrees starts with いい, and the other does not.
std::string sstp_script_reset_question();
std::string sstp_script_exit_question();

// `changes` are bits of `settings_changed_flags`. Empty when none of them is worth a word.
std::string sstp_script_changes(uint32_t changes);
