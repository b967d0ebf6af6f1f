// The utility windows as the rest of the program sees them. Opening an open window, or destroying a closed
// one, does nothing; `get` gives null for a closed one. Updates come at the end of each frame group, with the
// frames that the group waited for, or 0.
#pragma once

#include <span>
#include <string_view>

#include "frontend/win32.h"

// ---- Tool window

void toolwin_register();
void toolwin_open();
void toolwin_destroy();
HWND toolwin_get();
void toolwin_lamps_frame(unsigned frames);
void toolwin_read_profile();
void toolwin_write_profile();
void toolwin_fdd_history_add(unsigned drive, std::string_view path);  // an empty path: ejected

// ---- Key display

void kdispwin_register();
void kdispwin_open();
void kdispwin_destroy();
HWND kdispwin_get();
void kdispwin_update(unsigned frames);
void kdispwin_read_profile();
void kdispwin_write_profile();

// ---- Soft keyboard

void skbdwin_register();
void skbdwin_open();
void skbdwin_destroy();
HWND skbdwin_get();
void skbdwin_update(unsigned frames);
void skbdwin_read_profile();
void skbdwin_write_profile();

// ---- Memory map; the PC-9801 program never calls these

void mdbgwin_register();
void mdbgwin_open();
void mdbgwin_destroy();
HWND mdbgwin_get();
void mdbgwin_update(unsigned frames);
void mdbgwin_read_profile();
void mdbgwin_write_profile();

// ---- All of them

struct utility_window_hooks {
    void (*register_class)();
    void (*destroy)();
    HWND (*get)();
    void (*update)(unsigned frames);
    void (*read_profile)();
    void (*write_profile)();
};
std::span<const utility_window_hooks> utility_windows();

void utility_windows_open_enabled();  // those that the settings ask for
void utility_windows_destroy();

// At the end of each frame group. Being owned by the main window, they belong in front of it; but Wine lets
// it come up past them when a dialog closes or when it is restored, and tells it nothing.
void utility_windows_keep_in_front();
