// Windows and dialogs that do not exist yet.
#include "frontend/debug/debug_view.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/sstp/sstp.h"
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
