#include "frontend/windows/utility_windows.h"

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
    return std::span(all).first(std::size(all) - (is_pc9821 ? 0 : 1));
}

void utility_windows_open_enabled() {
    if (frontend_config.toolwind) toolwin_open();
    if (frontend_config.keydispl) kdispwin_open();
}

void utility_windows_destroy() {
    for (const utility_window_hooks& utility : utility_windows()) utility.destroy();
}

namespace {

bool lies_behind_main_window(HWND window) {
    for (HWND below = GetWindow(main_window, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
        if (below == window) return true;
    }
    return false;
}

}  // namespace

void utility_windows_keep_in_front() {
    for (const utility_window_hooks& utility : utility_windows()) {
        const HWND window = utility.get();
        if (!window || !lies_behind_main_window(window)) continue;
        const HWND above_main = GetWindow(main_window, GW_HWNDPREV);
        SetWindowPos(window, above_main ? above_main : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}
