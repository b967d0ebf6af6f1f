// Windows and dialogs that do not exist yet.
#include "frontend/debug/debug_view.h"
#include "frontend/sstp/sstp.h"
#include "machine/core/host.h"

// ---- debug views

void debugview_register_class() {}
// Opens nothing, so closing and refreshing have nothing to act on and may be called at any time.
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
// False says that no mascot has taken the question over, so the caller is left to ask it.
bool sstp_ask_reset() {
    return false;
}
bool sstp_ask_exit() {
    return false;
}
