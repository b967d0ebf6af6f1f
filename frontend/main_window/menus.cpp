/*
 * Adds the items that depend on settings, drives and resources to the main window's menus, and
 * brings the check marks into line with the present state. The building goes through
 * menu_inserter, which moves a position forward through one menu and hands back a new inserter for
 * each popup it adds. The marks come from the option tables, the screen mode and the scale, and
 * are worked out afresh on each update. Two helpers copy items between menus and show a popup.
 */
#include "frontend/main_window/menus.h"

#include <windowsx.h>

#include "frontend/desktop/placement.h"
#include "frontend/host/screen.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/main_window/menu_options.h"
#include "frontend/main_window/screen_mode.h"
#include "frontend/program.h"
#include "frontend/resources/commands.h"
#include "frontend/resources/ids.h"
#include "frontend/saved_states.h"
#include "storage/floppy/fdc.h"
#include "support/files.h"
#include "support/strings.h"

namespace {

struct menu_item {
    unsigned command;
    unsigned text_id;
};
// Its command of 0 is what menu_inserter recognises, so no real item may have command 0.
constexpr menu_item separator{};

constexpr menu_item window_items[] = {
    {CMD_TOOL_WINDOW, IDS_TOOL_WINDOW},
    {CMD_KEY_DISPLAY, IDS_KEY_DISPLAY},
    {CMD_SOFT_KEYBOARD, IDS_SOFT_KEYBOARD},
    separator,
    {CMD_CENTRE, IDS_CENTRE},
    {CMD_WINDOW_SNAP, IDS_WINDOW_SNAP},
    {CMD_BACKGROUND, IDS_BACKGROUND},
    {CMD_BACKGROUND_SOUND, IDS_BACKGROUND_SOUND},
    separator,
};

// The number added to CMD_SCALE is the scale in eighths of 640x400: 4 gives 320x200 and 12 gives
// 960x600. menu_update_checks() finds the item to check by the same sum.
constexpr menu_item scale_items[] = {
    {CMD_SCALE + 4, IDS_320X200},  {CMD_SCALE + 6, IDS_480X300},  {CMD_SCALE + 8, IDS_640X400},
    {CMD_SCALE + 10, IDS_800X500}, {CMD_SCALE + 12, IDS_960X600}, {CMD_SCALE + 16, IDS_1280X800},
};

// The first is for the PC-9821 only.
constexpr menu_item debug_items[] = {
    {CMD_MEMORY_MAP, IDS_MEMORY_MAP},
    {CMD_DUMP_MEMORY, IDS_DUMP_MEMORY},
    {CMD_DEBUG_VIEW, IDS_DEBUG_VIEW},
    separator,
};

// Inserts items one after the other. One whose text is missing from the resources is left out.
class menu_inserter {
public:
    explicit menu_inserter(HMENU menu, unsigned position = 0) : menu_(menu), position_(position) {}

    void add(UINT flags, UINT_PTR id, const std::string& text) {
        // An item left out does not move the position, so the next one takes its place. Separators
        // have no text and must pass.
        if (text.empty() && flags != MF_SEPARATOR) return;
        InsertMenuA(menu_, position_++, MF_BYPOSITION | flags, id, text.c_str());
    }

    void add(menu_item item) {
        item.command ? add(MF_STRING, item.command, resource_text(item.text_id)) : add(MF_SEPARATOR, 0, "");
    }

    void add_all(std::span<const menu_item> items) {
        for (const menu_item item : items) add(item);
    }

    menu_inserter add_popup(const std::string& title) {
        // With MF_POPUP, Windows takes the popup's handle in place of a command. The popup can be
        // filled after it is attached, and is destroyed along with the menu that holds it.
        const HMENU popup = CreatePopupMenu();
        add(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
        return menu_inserter(popup);
    }

private:
    HMENU menu_;
    unsigned position_;
};

// A kind of drive, by the title and the first command of its first unit.
struct drive_kind {
    unsigned title_id;
    unsigned open_command;
    unsigned empty_text_id;
};
constexpr drive_kind floppy_drives{IDS_FDD1, CMD_FDD1_OPEN, IDS_EJECT};
constexpr drive_kind sasi_drives{IDS_SASI1, CMD_SASI1_OPEN, IDS_REMOVE};
constexpr drive_kind scsi_drives{IDS_SCSI0, CMD_SCSI0_OPEN, IDS_REMOVE};

// The numbers of a kind's units are evenly spaced: unit 2 has the title `title_id` + 2 and opens
// with `open_command` + 2 * CMD_UNIT_STEP, and the next number empties the drive. The inserter
// comes by reference, since the caller's position has to move on for the next drive.
void add_drive(menu_inserter& menu, const drive_kind& kind, unsigned unit) {
    const unsigned open = kind.open_command + CMD_UNIT_STEP * unit;
    const menu_item items[] = {{open, IDS_OPEN}, separator, {open + 1, kind.empty_text_id}};
    menu.add_popup(resource_text(kind.title_id + unit)).add_all(items);
}

void add_hard_disks(menu_inserter menu) {
    for (unsigned unit = 0; unit < machine_config.HDDFILE.size(); ++unit) add_drive(menu, sasi_drives, unit);
    menu.add(separator);
    for (unsigned unit = 0; unit < machine_config.SCSIHDD.size(); ++unit) add_drive(menu, scsi_drives, unit);
}

void add_state_slots(menu_inserter menu) {
    for (unsigned slot = 0; slot < state_slot_count; ++slot)
        menu.add(MF_STRING, CMD_SAVE_SLOT0 + slot, str_format("Save %u", slot));
    // The break on the first load item starts a second column, so the loads stand beside the
    // saves.
    for (unsigned slot = 0; slot < state_slot_count; ++slot)
        menu.add(bits_if(slot == 0, MF_MENUBARBREAK), CMD_LOAD_SLOT0 + slot, str_format("Load %u", slot));
}

HMENU main_menu() {
    return window_get_menu(main_window);
}

HMENU system_menu() {
    // FALSE asks for the window's own copy, which may be changed. TRUE would put back the standard
    // menu and lose the items added.
    return GetSystemMenu(main_window, FALSE);
}

void check(HMENU menu, unsigned command, bool checked) {
    // The item is looked up by command, in submenus too, and a command that the menu lacks does no
    // harm.
    CheckMenuItem(menu, command, checked ? MF_CHECKED : MF_UNCHECKED);
}

void check_options(HMENU menu, std::span<const menu_option> options) {
    for (const menu_option& option : options) check(menu, option.command, option.is_checked());
}

}  // namespace

void sysmenu_build() {
    // Starting at position 0 puts everything above the standard items, and the last separator
    // divides the two. Each call inserts the whole set again.
    menu_inserter menu(system_menu());
    if (frontend_config.I286SAVE) menu.add_all(std::span(debug_items).subspan(is_pc9821 ? 0 : 1));
    menu.add_all(window_items);
    menu.add_all(scale_items);
    menu.add(separator);
}

void mainmenu_build() {
    // Both numbers are positions in the menu as the resources give it. This step must come before
    // the bar is extended below, because popups inserted at position 1 push the later ones to the
    // right.
    constexpr int other_popup = 3;
    constexpr unsigned before_help = 10;
    if (frontend_config.I286SAVE)
        menu_inserter(GetSubMenu(main_menu(), other_popup), before_help)
            .add({CMD_DUMP_REGISTERS, IDS_DUMP_REGISTERS});

    menu_inserter bar(main_menu(), 1);
    if (frontend_config.STATSAVE) add_state_slots(bar.add_popup("S&tat"));
    for (unsigned drive = 0; drive < floppy_drive_count; ++drive) {
        // Bit n of `FDDRIVE` stands for drive n, so a value of 3 gives menus to the first two
        // drives only.
        if (bit_is_set(machine_config.FDDRIVE, drive)) add_drive(bar, floppy_drives, drive);
    }
    add_hard_disks(bar.add_popup(resource_text(IDS_HARD_DISK)));

    if (!hostfile_attributes(progdir_path(help_file_name))) EnableMenuItem(main_menu(), CMD_HELP, MF_GRAYED);
    // Windows does not redraw the bar by itself after a change to it.
    DrawMenuBar(main_window);
}

void menu_update_checks() {
    const HMENU bar = main_menu();
    check_options(bar, main_menu_options());
    check(bar, CMD_WINDOW, !screen_mode.full_screen);
    check(bar, CMD_FULL_SCREEN, screen_mode.full_screen);
    check(bar, CMD_ROTATE_NONE, screen_mode.rotation == screen_rotation::none);
    check(bar, CMD_ROTATE_LEFT, screen_mode.rotation == screen_rotation::left);
    check(bar, CMD_ROTATE_RIGHT, screen_mode.rotation == screen_rotation::right);

    const HMENU system = system_menu();
    check_options(system, system_menu_options());
    EnableMenuItem(system, CMD_BACKGROUND_SOUND,
                   frontend_config.backgrnd & background_stop ? MF_GRAYED : MF_ENABLED);
    // At a scale that the menu does not offer, no size is checked.
    const unsigned scale_command = CMD_SCALE + screen_scale();
    for (const menu_item item : scale_items) check(system, item.command, item.command == scale_command);
}

void menu_check_toolwind(bool open) {
    // The field is written directly and not through choose(), so the window's open or destroy
    // function is not run again from here.
    frontend_config.toolwind = open;
    menu_update_checks();
}

void menu_check_keydispl(bool open) {
    frontend_config.keydispl = open;
    menu_update_checks();
}

void menu_check_s98(bool logging) {
    check(main_menu(), CMD_S98_LOG, logging);
}

void menu_copy_items(HMENU destination, HMENU source) {
    for (int position = 0; position < GetMenuItemCount(source); ++position) {
        wchar_t text[128];
        MENUITEMINFOW item{};
        // The structure is set up anew for each item because GetMenuItemInfoW overwrites `cch`,
        // which must hold the buffer's size on entry. Longer texts are cut to 127 characters.
        item.cbSize = sizeof(item);
        item.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        item.dwTypeData = text;
        item.cch = std::size(text);
        if (!GetMenuItemInfoW(source, position, TRUE, &item)) continue;
        if (const HMENU submenu = item.hSubMenu) {
            // The copy gets a popup of its own. Had both menus shared one, destroying either menu
            // would destroy it for the other.
            item.hSubMenu = CreatePopupMenu();
            menu_copy_items(item.hSubMenu, submenu);
        }
        InsertMenuItemW(destination, GetMenuItemCount(destination), TRUE, &item);
    }
}

void menu_track_popup(HWND owner, HMENU popup, LPARAM position) {
    // These macros keep the sign, which LOWORD and HIWORD would lose for a position left of or
    // above the client area.
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ClientToScreen(owner, &at);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner, nullptr);
}
