// What the menus open. Each runs inside a modal step (frontend/desktop/modal.h) and returns when it is
// closed.
#pragma once

#include <cstdint>

#include "frontend/win32.h"

void configure_dialog(HWND owner);
void calendar_dialog(HWND owner);
void mpu_dialog(HWND owner);
void about_dialog(HWND owner);

void screen_option_sheet(HWND owner);
void serial_option_sheet(HWND owner);
void sound_option_sheet(HWND owner);

void floppy_open_dialog(HWND owner, unsigned drive);
void hdd_open_dialog(HWND owner, uint8_t unit_code);
void newdisk_command(HWND owner);

void font_select_command(HWND owner);
void bmp_save_command(HWND owner);
void s98_log_command(HWND owner);
