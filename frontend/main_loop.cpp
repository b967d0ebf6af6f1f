/*
 * Takes window messages one by one and lets the pacer run frames whenever none is waiting.
 * mainloop_update_run_state turns the activation flags into `frames_run` and the silencing of the
 * sound; while frames are stopped, the loop sleeps until the next message.
 */
#include "frontend/main_loop.h"

#include "frontend/debug/debug_view.h"
#include "frontend/host/audioout.h"
#include "frontend/host/joystick.h"
#include "frontend/host/mousecap.h"
#include "frontend/host/titlebar.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/logic/pacing.h"
#include "frontend/program.h"
#include "frontend/windows/utility_windows.h"
#include "machine/system/pccore.h"

namespace {

bool frames_run = true;

// Without this a Sleep(1) takes most of a frame.
struct millisecond_timer {
    millisecond_timer() { timeBeginPeriod(1); }
    ~millisecond_timer() { timeEndPeriod(1); }
};

void run_frame(bool draw) {
    joystick_frame_start();
    mousecap_step();
    pccore_run_frame(draw);
}

void end_frame_group(unsigned frames_waited) {
    for (const utility_window_hooks& utility : utility_windows()) utility.update(frames_waited);
    utility_windows_keep_in_front();
    debugview_refresh();
    // The speed is measured only while the title shows it.
    if (frontend_config.DspClock && titlebar_measure()) titlebar_update(title_drives | title_speed);
}

void dispatch(const MSG& message) {
    // With Alt held, keys are the guest's and must not turn into the menu's mnemonics.
    const bool is_for_guest =
        message.hwnd == main_window && (message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP);
    // An untranslated key press yields no WM_SYSCHAR, which is what Windows looks up mnemonics
    // with. While frames are stopped the keys are translated as usual.
    if (!is_for_guest || !frames_run) TranslateMessage(&message);
    DispatchMessageA(&message);
}

}  // namespace

void mainloop_update_run_state() {
    uint8_t restrictions = activation_flags.main_window_inactive ? frontend_config.backgrnd : 0;
    // An active debug view stops the frames whatever `backgrnd` says.
    if (activation_flags.debug_view_active) restrictions = background_stop;
    // Any restriction silences the sound, but only `background_stop` stops the frames as well.
    frames_run = !(restrictions & background_stop);
    (restrictions ? audioout_suspend : audioout_resume)(silence_reason::background);
}

int mainloop_run() {
    const millisecond_timer timer;
    frame_pacer pacer({run_frame, end_frame_group, [] { Sleep(1); }, audioout_poll});
    for (MSG message;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            dispatch(message);
        } else if (frames_run) {
            pacer.pass();
        } else {
            WaitMessage();
        }
    }
}
