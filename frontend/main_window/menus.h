// The main window's menu bar and system menu: the items that depend on the settings, and the check marks.
#pragma once

#include "frontend/win32.h"

// Once, at start-up.
void sysmenu_build();
void mainmenu_build();

// Sets every check mark from the settings and the screen. This is done whenever a menu is about to open.
void menu_update_checks();

// For windows that close by themselves: stores `toolwind` or `keydispl`.
void menu_check_toolwind(bool open);
void menu_check_keydispl(bool open);

void menu_check_s98(bool logging);

// Appends copies of the items, with their submenus.
void menu_copy_items(HMENU destination, HMENU source);

// Shows a popup menu at the client position of a mouse message. Its commands go to `owner`.
void menu_track_popup(HWND owner, HMENU popup, LPARAM position);
