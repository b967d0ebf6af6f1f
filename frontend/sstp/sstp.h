// Notices and questions for a desktop mascot on the same host, over SSTP.
#pragma once

#include <cstdint>

#include "frontend/win32.h"

// Messages to the main window.
inline constexpr UINT wm_sstp_answer = WM_USER + 200;  // the low word of lParam is an sstp_answer
inline constexpr UINT wm_sstp_socket = WM_USER + 201;  // lParam as WSAAsyncSelect gives it

enum class sstp_answer : WORD { exit = 0, reset = 1, exit_at_once = 256 };

// What became of the last request. Only one is under way at a time.
enum class sstp_status {
    idle = 0,
    under_way = 1,
    failed = -1,    // no connection
    not_sent = -2,  // switched off, in full screen, or no mascot is running
    busy = -3,      // the one before is still under way
};
sstp_status sstp_state();

void sstp_init(HWND owner);
void sstp_close();
void sstp_on_socket_event(unsigned event, unsigned error);

void sstp_greet();
void sstp_notify_changes(uint32_t changes);  // bits of `settings_changed_flags`
void sstp_notify_about();
void sstp_notify_config();
void sstp_notify_second();

// True when the mascot has taken the matter over, so that no box is to be shown.
bool sstp_notify_ddraw();
bool sstp_ask_reset();
bool sstp_ask_exit();
