// The commands of the utility windows' menus, and the tool window's controls.
#pragma once

// Tool window
#define IDC_TOOL_FIRST 3000  // plus the slot
#define CMD_SKIN_SELECT 3100
#define CMD_SKIN_BASE 3101
#define CMD_SKIN_RECENT 3102  // plus the place in the history, 0-3
#define CMD_TOOL_WINDOW_CLOSE 3106

// Key display
#define CMD_KEY_DISPLAY_CLOSE 3000
#define CMD_KEYS_OF_FM 40110
#define CMD_KEYS_OF_MIDI 40111
