// Windows and dialogs that do not exist yet.
#include "frontend/debug/debug_view.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/sstp/sstp.h"
#include "frontend/windows/utility_windows.h"
#include "machine/core/host.h"

// ---- dialogs

void configure_dialog(HWND) {}
void calendar_dialog(HWND) {}
void mpu_dialog(HWND) {}
void screen_option_sheet(HWND) {}
void serial_option_sheet(HWND) {}
void sound_option_sheet(HWND) {}
void floppy_open_dialog(HWND, unsigned) {}
void hdd_open_dialog(HWND, uint8_t) {}
void newdisk_command(HWND) {}
void font_select_command(HWND) {}
void bmp_save_command(HWND) {}
void s98_log_command(HWND) {}

// ---- about

void about_dialog(HWND) {}

// ---- tool window

void toolwin_register() {}
void toolwin_open() {}
void toolwin_destroy() {}
HWND toolwin_get() {
    return nullptr;
}
void toolwin_lamps_frame(unsigned) {}
void toolwin_read_profile() {}
void toolwin_write_profile() {}
void toolwin_fdd_history_add(unsigned, std::string_view) {}
void toolwin_fdd_lamp(unsigned) {}
void toolwin_hdd_lamp() {}

// ---- key display

void kdispwin_register() {}
void kdispwin_open() {}
void kdispwin_destroy() {}
HWND kdispwin_get() {
    return nullptr;
}
void kdispwin_update(unsigned) {}
void kdispwin_read_profile() {}
void kdispwin_write_profile() {}
void keyview_set_layout(soundboard_type) {}
void keyview_fm_keyon(unsigned, uint8_t) {}
void keyview_psg_mixer(unsigned) {}
void keyview_psg_volume(unsigned, unsigned) {}
void keyview_midi(uint8_t, uint8_t, uint8_t) {}

// ---- soft keyboard

void skbdwin_register() {}
void skbdwin_open() {}
void skbdwin_destroy() {}
HWND skbdwin_get() {
    return nullptr;
}
void skbdwin_update(unsigned) {}
void skbdwin_read_profile() {}
void skbdwin_write_profile() {}
void softkey_set_lamps(uint8_t) {}

// ---- memory map

void mdbgwin_register() {}
void mdbgwin_open() {}
void mdbgwin_destroy() {}
HWND mdbgwin_get() {
    return nullptr;
}
void mdbgwin_update(unsigned) {}
void mdbgwin_read_profile() {}
void mdbgwin_write_profile() {}

// ---- debug views

void debugview_register_class() {}
void debugview_open() {}
void debugview_close_all() {}
void debugview_refresh(bool) {}

// ---- notifier

void sstp_init(HWND) {}
void sstp_close() {}
void sstp_on_socket_event(unsigned, unsigned) {}
void sstp_greet() {}
void sstp_notify_changes() {}
void sstp_notify_config() {}
void sstp_notify_second() {}
bool sstp_notify_about() {
    return false;
}
bool sstp_notify_ddraw() {
    return false;
}
bool sstp_ask_reset() {
    return false;
}
bool sstp_ask_exit() {
    return false;
}
