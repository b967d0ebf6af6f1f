// The tool window: access lamps and recent floppy images on a skinned panel.
#include "frontend/desktop/modal.h"
#include "frontend/dialogs/framework/file_dialogs.h"
#include "frontend/main_window/menus.h"
#include "frontend/resources/commands.h"
#include "frontend/resources/utility_menus.h"
#include "frontend/windows/tool_panel.h"
#include "frontend/windows/utility_frame.h"
#include "frontend/windows/utility_windows.h"
#include "storage/drive_manager.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

LRESULT CALLBACK toolwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

utility_frame frame({.class_name = "vkz-toolwin",
                     .title = "VKZ tool",
                     .procedure = toolwin_proc,
                     .menu = IDR_TOOL_WINDOW_MENU,
                     .silence = silence_reason::tool_window,
                     .bare_key = "WindType",
                     .bare_by_default = true});
std::optional<tool_panel> panel;  // while the window is open

constexpr unsigned fdd_lamp_frames = 20;
constexpr unsigned hdd_lamp_frames = 10;

std::string skin_file;  // empty for the built-in skin
std::array<std::string, 4> recent_skins;
std::array<fdd_history, toolwin_drives> histories;

// Each entry is tied to the variable itself, so one table serves both reading and writing. The
// names end in an index: SkinMRU0 to SkinMRU3, and FD1NAME0 onwards.
std::vector<profile_key> own_keys() {
    std::vector<profile_key> keys{profile_text("SkinFile", skin_file)};
    const auto add_history = [&](const char* name, std::span<std::string> paths) {
        for (unsigned i = 0; i < paths.size(); ++i)
            keys.push_back(profile_text(str_format("%s%u", name, i), paths[i]));
    };
    add_history("SkinMRU", recent_skins);
    add_history("FD1NAME", histories[0].names);
    add_history("FD2NAME", histories[1].names);
    return keys;
}

// Closes the window in a way that the settings record: the menu loses its tick and the change is
// flagged. The panel goes first, so its controls are gone before the window, and toolwin_proc
// leaves the last messages to the frame. toolwin_destroy does none of this bookkeeping.
void close_for_good() {
    menu_check_toolwind(false);
    settings_changed_flags |= changed::window;
    panel.reset();
    frame.destroy();
}

// ---- Floppies

void change_floppy(unsigned drive, const std::string& path) {
    drivemgr_change_floppy(drive, path);
    toolwin_fdd_history_add(drive, path);
}

void toolwin_select_image(unsigned drive) {
    if (const auto path = histories[drive].pick(panel->selected_line(drive))) {
        // Goes round change_floppy, which would add the path to the history and bring the main
        // window to the front.
        drivemgr_change_floppy(drive, *path);
        // Refilling does not lead back here, since CB_SETCURSEL sends no CBN_SELCHANGE.
        panel->fill_list(drive, histories[drive]);
    }
}

// ---- Skins

constexpr char skin_menu_title[] = "&Skins";

// Empties the menu first, so that the same one can be filled again after a change of skin. The
// tick goes to an entry whose file equals skin_file, and to the base skin, whose file is empty,
// when no file is set.
void toolwin_fill_skin_menu(HMENU menu) {
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    const auto add_skin = [&](unsigned command, std::string_view text, const std::string& file) {
        AppendMenuA(menu, bits_if(sjis_equal_nocase(file, skin_file), MF_CHECKED), command,
                    std::string(text).c_str());
    };
    AppendMenuA(menu, MF_STRING, CMD_SKIN_SELECT, "&Select Skin...");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add_skin(CMD_SKIN_BASE, "<&Base Skin>", "");
    // The command carries the index into recent_skins, not the place in the sorted menu: entry 2
    // gets CMD_SKIN_RECENT + 2 wherever it is listed, and on_skin_command can use it directly.
    for (const size_t entry : history_sorted(recent_skins))
        add_skin(CMD_SKIN_RECENT + entry, path_file_name(recent_skins[entry]), recent_skins[entry]);
}

void insert_skin_menu(HMENU parent, unsigned position) {
    const HMENU skins = CreatePopupMenu();
    toolwin_fill_skin_menu(skins);
    // From here the parent owns the submenu and destroys it along with itself.
    InsertMenuA(parent, position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(skins),
                skin_menu_title);
}

// The size of the skin's bitmap, or nothing without one.
std::optional<extent> load_skin() {
    // emplace destroys the old panel, with its controls, before it builds the new one.
    return panel.emplace(skin_file, change_floppy).size();
}

void furnish_window() {
    const HWND window = frame.window();
    // Position 0 must hold the skin menu in both menus; toolwin_open puts it there in the system
    // menu before it calls this.
    toolwin_fill_skin_menu(GetSubMenu(window_get_menu(window), 0));
    toolwin_fill_skin_menu(GetSubMenu(GetSystemMenu(window, FALSE), 0));
    panel->create_controls(window);
    for (unsigned drive = 0; drive < toolwin_drives; ++drive) panel->fill_list(drive, histories[drive]);
    InvalidateRect(window, nullptr, FALSE);
}

void toolwin_apply_skin(std::string file) {
    // Stored before the window is looked at, so a choice that finds it closed counts at the next
    // opening.
    skin_file = std::move(file);
    if (!skin_file.empty()) history_promote(recent_skins, skin_file);
    settings_changed_flags |= changed::window;
    if (!frame.window()) return;  // closed from the main window while a skin was being chosen

    const std::optional<extent> size = load_skin();
    if (!size) return close_for_good();
    frame.resize(*size);
    furnish_window();
}

void select_skin() {
    static constexpr file_filter filters[] = {
        {"ini files (*.ini)", "*.ini"}, {"text files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
    audioout_suspend(silence_reason::tool_window);
    const auto chosen = dialog_open_file(frame.window(), {"Select skin file", "ini", filters}, skin_file);
    audioout_resume(silence_reason::tool_window);
    if (chosen) toolwin_apply_skin(chosen->path);
}

// False for any other command.
bool on_skin_command(WPARAM command) {
    if (command == CMD_SKIN_SELECT) {
        select_skin();
    } else if (command == CMD_SKIN_BASE) {
        toolwin_apply_skin("");
    } else if (const size_t entry = command - CMD_SKIN_RECENT; entry < recent_skins.size()) {
        toolwin_apply_skin(recent_skins[entry]);
    } else {
        return false;
    }
    return true;
}

// ---- Messages

// While the main window is in a dialog it takes no further commands.
void send_to_main_window(UINT message, unsigned command = 0) {
    if (!modal_active()) SendMessageA(main_window, message, command, 0);
}

void on_control(unsigned slot, unsigned notification) {
    // The second drive's slots follow the first's, so the comparison gives 0 or 1. It also gives 1
    // for Reset and Power, which do not use it.
    const unsigned drive = slot >= slot_fd2_lamp;
    switch (slot) {
    case slot_fd1_list:
    case slot_fd2_list:
        if (notification == CBN_SELCHANGE) toolwin_select_image(drive);
        break;
    case slot_fd1_browse:
    case slot_fd2_browse: return send_to_main_window(WM_COMMAND, CMD_FDD1_OPEN + drive * CMD_UNIT_STEP);
    case slot_fd1_eject:
    case slot_fd2_eject: return change_floppy(drive, "");
    case slot_reset:
        send_to_main_window(WM_COMMAND, CMD_RESET);
        if (!modal_active()) SetForegroundWindow(main_window);
        break;
    case slot_power: return send_to_main_window(WM_CLOSE);
    }
}

// Control numbers are tried first, then this window's own commands. What remains, such as the
// items copied from the main window's menu, goes to the main window.
void on_command(unsigned command, unsigned notification) {
    if (const unsigned slot = command - IDC_TOOL_FIRST; slot < slot_count) {
        on_control(slot, notification);
    } else if (command == CMD_TOOL_WINDOW_CLOSE) {
        close_for_good();
    } else if (!on_skin_command(command)) {
        send_to_main_window(WM_COMMAND, command);
    }
}

void toolwin_context_menu(LPARAM position) {
    const owned_menu popup(CreatePopupMenu());
    // While a dialog is open the main window's items are left out. Otherwise their ticks are
    // brought up to date before the copy, which would take over old ones.
    if (!modal_active()) {
        menu_update_checks();
        menu_copy_items(popup.get(), window_get_menu(main_window));
    }
    insert_skin_menu(popup.get(), GetMenuItemCount(popup.get()));
    frame.track_context_menu(popup.get(), CMD_TOOL_WINDOW_CLOSE, position);
}

// False for the messages that it leaves to the frame.
bool handle_panel(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // The temporary lasts until the whole statement ends, so its dc stays valid while the panel
    // draws.
    case WM_PAINT: panel->paint(paint_scope(window).dc()); break;
    case WM_DRAWITEM: panel->draw_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)); break;
    case WM_COMMAND: on_command(LOWORD(wparam), HIWORD(wparam)); break;
    // Skin entries in the system menu arrive here instead of as WM_COMMAND; other system commands
    // go on to the frame.
    case WM_SYSCOMMAND: return on_skin_command(wparam);
    case WM_RBUTTONDOWN: toolwin_context_menu(lparam); break;
    case WM_KEYDOWN:
        if (wparam == VK_TAB) panel->take_focus();
        [[fallthrough]];
    case WM_KEYUP: return wparam == VK_TAB;
    case WM_CLOSE: close_for_good(); break;
    // Windows sends this before it destroys the children, so the panel can still destroy its
    // controls itself. The frame gets the message afterwards.
    case WM_DESTROY: panel.reset(); return false;
    default: return false;
    }
    return true;
}

LRESULT CALLBACK toolwin_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // A message may end the panel, so nothing touches it once handle_panel returns. Without a
    // panel, everything goes to the frame.
    if (panel && handle_panel(window, message, wparam, lparam)) return 0;
    return frame.handle_as_panel(window, message, wparam, lparam);
}

}  // namespace

void toolwin_register() {
    frame.register_class();
}

void toolwin_open() {
    if (frame.window()) return;
    // The bitmap sets the window's size, so the skin is loaded before there is a window.
    const std::optional<extent> size = load_skin();
    if (!size || !frame.create(*size)) return close_for_good();

    const HMENU system_menu = GetSystemMenu(frame.window(), FALSE);
    insert_skin_menu(system_menu, 0);
    InsertMenuA(system_menu, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    furnish_window();
    frame.show();
}

void toolwin_destroy() {
    frame.destroy();
}

HWND toolwin_get() {
    return frame.window();
}

void toolwin_fdd_lamp(unsigned drive) {
    if (panel && drive < toolwin_drives) panel->light_lamp(drive_slot(slot_fd1_lamp, drive), fdd_lamp_frames);
}

void toolwin_hdd_lamp() {
    if (panel) panel->light_lamp(slot_hdd_lamp, hdd_lamp_frames);
}

void toolwin_lamps_frame(unsigned frames) {
    // A call with 0 frames still ages the lamps by one.
    if (panel) panel->age_lamps(std::max(frames, 1u));
}

// The history is kept up even while the window is closed, and furnish_window shows it at the next
// opening. The main window comes to the front only when there is a panel.
void toolwin_fdd_history_add(unsigned drive, std::string_view path) {
    if (drive >= toolwin_drives) return;
    histories[drive].add(path);
    settings_changed_flags |= changed::window;
    if (!panel) return;
    panel->fill_list(drive, histories[drive]);
    SetForegroundWindow(main_window);
}

void toolwin_read_profile() {
    frame.read_profile(own_keys());
}

void toolwin_write_profile() {
    frame.write_profile(own_keys());
}
