/*
 * Holds the table of utility windows and the operations that run over all of them. Callers go
 * through the span of hooks and so need not know which windows the running machine has. The
 * z-order pass uses the same table to tell utility windows from other windows on the desktop.
 */
#include "frontend/windows/utility_windows.h"

#include <algorithm>

#include "frontend/logic/frontend_config.h"
#include "frontend/program.h"

std::span<const utility_window_hooks> utility_windows() {
    static constexpr utility_window_hooks all[] = {
        {toolwin_register, toolwin_destroy, toolwin_get, toolwin_lamps_frame, toolwin_read_profile,
         toolwin_write_profile},
        {kdispwin_register, kdispwin_destroy, kdispwin_get, kdispwin_update, kdispwin_read_profile,
         kdispwin_write_profile},
        {skbdwin_register, skbdwin_destroy, skbdwin_get, skbdwin_update, skbdwin_read_profile,
         skbdwin_write_profile},
        {mdbgwin_register, mdbgwin_destroy, mdbgwin_get, mdbgwin_update, mdbgwin_read_profile,
         mdbgwin_write_profile},
    };
    // The memory map has to stay last in the table, because a machine other than the PC-9821 gets
    // only the first three of the four entries.
    return std::span(all).first(std::size(all) - (is_pc9821 ? 0 : 1));
}

void utility_windows_open_enabled() {
    if (frontend_config.toolwind) toolwin_open();
    if (frontend_config.keydispl) kdispwin_open();
}

void utility_windows_destroy() {
    for (const utility_window_hooks& utility : utility_windows()) utility.destroy();
}

// One walk down the z-order from the main window: what is found there is put back just above it.
void utility_windows_keep_in_front() {
    for (HWND below = GetWindow(main_window, GW_HWNDNEXT); below;) {
        // Taken before the move, after which the window's neighbour would be the main window
        // again.
        const HWND next = GetWindow(below, GW_HWNDNEXT);
        const bool is_utility = std::ranges::any_of(
            utility_windows(), [&](const utility_window_hooks& utility) { return utility.get() == below; });
        if (is_utility) {
            // SetWindowPos puts a window behind the one it is given, so the window above the main
            // one is asked for anew each time. If A and then B are found below, A goes just above
            // the main window and B between the two, which keeps their order.
            const HWND above_main = GetWindow(main_window, GW_HWNDPREV);
            SetWindowPos(below, above_main ? above_main : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        below = next;
    }
}
