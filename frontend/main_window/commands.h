// What the commands of the main window's menus do. Their numbers are in resources/commands.h.
#pragma once

// Numbers that are no command do nothing.
void menu_command(unsigned command);
bool system_menu_command(unsigned command);  // false for Windows' own commands

// The reset itself, without the question.
void reset_machine();

// With `comfirm_`, asks first; through the mascot, if that is listening, whose answer comes as a message.
bool confirmed(const char* caption, bool (*ask_mascot)());
