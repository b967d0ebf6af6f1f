/*
 * Turns the command numbers of the main window's two menus into actions. Each menu has its own set
 * of tables: options, single commands and, for the main menu, series of evenly spaced numbers.
 * run_command searches them, runs the match and then brings the check marks up to date. Commands
 * that could lose the user's work go through `confirmed`, where the question may pass to the
 * mascot and be answered later by a message.
 */
#include "frontend/main_window/commands.h"

#include "frontend/win32.h"

#include <shellapi.h>

#include <algorithm>

#include "audio/midi/mpu98ii.h"
#include "frontend/debug/debug_view.h"
#include "frontend/desktop/modal.h"
#include "frontend/desktop/placement.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/host/ports/fmcard.h"
#include "frontend/host/screen.h"
#include "frontend/main_window/menu_options.h"
#include "frontend/main_window/menus.h"
#include "frontend/main_window/screen_mode.h"
#include "frontend/resources/commands.h"
#include "frontend/saved_states.h"
#include "frontend/sstp/sstp.h"
#include "frontend/windows/utility_windows.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/board/serial/rs232c.h"
#include "machine/system/debug_dump.h"
#include "machine/system/pccore.h"
#include "storage/disk/sxsi.h"
#include "storage/drive_manager.h"
#include "storage/floppy/fdc.h"
#include "support/files.h"

namespace {

constexpr uint8_t first_sasi_unit = 0x00;
constexpr uint8_t first_scsi_unit = sxsi_scsi;
// The counts come from the settings arrays, so the command series grow and shrink with them.
constexpr unsigned sasi_unit_count = std::tuple_size_v<decltype(machine_settings::HDDFILE)>;
constexpr unsigned scsi_unit_count = std::tuple_size_v<decltype(machine_settings::SCSIHDD)>;

struct single_command {
    unsigned command;
    void (*run)();
};

// `count` commands that are `step` apart. `run` is told which.
struct command_series {
    unsigned first;
    unsigned count;
    unsigned step;
    void (*run)(unsigned index);
};

struct command_tables {
    std::span<const menu_option> options;
    std::span<const single_command> singles;
    std::span<const command_series> series;
};

// Makes a plain command out of a dialog that wants an owner. The modal_step lives until the dialog
// returns.
template <void (*Dialog)(HWND owner)>
void modal() {
    const modal_step step;
    Dialog(main_window);
}

void reset_command() {
    // False can also mean that the mascot has taken over the question. Its answer then arrives in
    // the main window's on_sstp_answer, which calls reset_machine itself.
    if (!confirmed("Reset", sstp_ask_reset)) return;
    // The reset forgets what was changed, but only after it does the machine have the new values to tell.
    const uint32_t changes = settings_changed_flags;
    reset_machine();
    sstp_notify_changes(changes);
}

void configure_command() {
    sstp_notify_config();
    modal<configure_dialog>();
    // In full screen the frame is left alone, and a window that already has the chosen style needs
    // no reshaping.
    if (screen_is_full() || window_has_style(main_window, WS_THICKFRAME) == frontend_config.thickfrm) return;
    const window_reshaping reshaping(main_window);
    window_set_thick_frame(main_window, frontend_config.thickfrm);
}

void open_floppy(unsigned drive) {
    const modal_step step;
    floppy_open_dialog(main_window, drive);
}

void eject_floppy(unsigned drive) {
    drivemgr_change_floppy(drive, "");
    toolwin_fdd_history_add(drive, "");
}

// The first unit is a template argument because a series passes its function nothing but an index.
// Index 1 opens unit 1 for SASI and `sxsi_scsi` + 1 for SCSI.
template <uint8_t FirstUnit>
void open_hard_disk(unsigned unit) {
    const modal_step step;
    hdd_open_dialog(main_window, FirstUnit + unit);
}

template <uint8_t FirstUnit>
void remove_hard_disk(unsigned unit) {
    drivemgr_set_hd_name(FirstUnit + unit, "");
}

void midi_panic() {
    rs232c_reset_port();
    mpu98ii_all_notes_off();
    pc9861k_reset_ports();
}

void help_command() {
    ShellExecuteA(main_window, nullptr, progdir_path(help_file_name).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

void about_command() {
    sstp_notify_about();
    // Our own dialog stays away while the notification just sent is still under way.
    if (sstp_state() != sstp_status::under_way) modal<about_dialog>();
}

void window_center() {
    if (screen_is_full() || !window_is_restored(main_window)) return;
    // The group must be taken before the window moves, since attachments are found by comparing
    // the frames as they lie now. wingroup_move then brings the others along.
    wingroup group = window_group_of(main_window);
    const extent size = size_of(window_frame(main_window));
    const extent screen = screen_size();
    // On a screen 1920 wide, a window of 640 starts at 640. One larger than the screen starts at
    // 0, so that its left and top edges stay visible.
    const point centred{std::max((screen.x - size.x) / 2, 0), std::max((screen.y - size.y) / 2, 0)};
    window_place(main_window, rect_at(centred, size));
    wingroup_move(group);
}

// The scale is a template argument because only a lambda that captures nothing converts to the
// plain function pointer in the table. In full screen and while minimised the command has no
// effect.
template <int Eighths>
constexpr single_command scale_command() {
    return {CMD_SCALE + Eighths, [] {
                if (!screen_is_full() && !IsIconic(main_window)) screen_set_scale(Eighths);
            }};
}

void memory_map_command() {
    // Without `is_pc9821` the command is still recognised, but does nothing.
    if constexpr (is_pc9821) mdbgwin_open();
}

// CMD_EXIT sends WM_CLOSE instead of quitting directly, so that it meets the same question as the
// window's close button.
constexpr single_command main_commands[] = {
    {CMD_RESET, reset_command},
    {CMD_CONFIGURE, configure_command},
    {CMD_NEW_DISK, modal<newdisk_command>},
    {CMD_FONT, modal<font_select_command>},
    {CMD_EXIT, [] { SendMessageA(main_window, WM_CLOSE, 0, 0); }},
    {CMD_WINDOW, [] { screen_mode_set_full(false); }},
    {CMD_FULL_SCREEN, [] { screen_mode_set_full(true); }},
    {CMD_ROTATE_NONE, [] { screen_mode_set_rotation(screen_rotation::none); }},
    {CMD_ROTATE_LEFT, [] { screen_mode_set_rotation(screen_rotation::left); }},
    {CMD_ROTATE_RIGHT, [] { screen_mode_set_rotation(screen_rotation::right); }},
    {CMD_SCREEN_OPTIONS, modal<screen_option_sheet>},
    {CMD_SERIAL_OPTIONS, modal<serial_option_sheet>},
    {CMD_MIDI_OPTIONS, modal<mpu_dialog>},
    {CMD_MIDI_PANIC, midi_panic},
    {CMD_SOUND_OPTIONS, modal<sound_option_sheet>},
    {CMD_BMP_SAVE, modal<bmp_save_command>},
    {CMD_S98_LOG, modal<s98_log_command>},
    {CMD_CALENDAR, modal<calendar_dialog>},
    {CMD_DUMP_REGISTERS, debug_dump_registers},
    {CMD_HELP, help_command},
    {CMD_ABOUT, about_command},
};

// Drives and disks lie CMD_UNIT_STEP apart, which leaves numbers between them for the other
// commands of the same unit. State slots follow each other directly.
constexpr command_series main_series[] = {
    {CMD_FDD1_OPEN, floppy_drive_count, CMD_UNIT_STEP, open_floppy},
    {CMD_FDD1_EJECT, floppy_drive_count, CMD_UNIT_STEP, eject_floppy},
    {CMD_SASI1_OPEN, sasi_unit_count, CMD_UNIT_STEP, open_hard_disk<first_sasi_unit>},
    {CMD_SASI1_REMOVE, sasi_unit_count, CMD_UNIT_STEP, remove_hard_disk<first_sasi_unit>},
    {CMD_SCSI0_OPEN, scsi_unit_count, CMD_UNIT_STEP, open_hard_disk<first_scsi_unit>},
    {CMD_SCSI0_REMOVE, scsi_unit_count, CMD_UNIT_STEP, remove_hard_disk<first_scsi_unit>},
    {CMD_SAVE_SLOT0, state_slot_count, 1, state_slot_save},
    {CMD_LOAD_SLOT0, state_slot_count, 1, state_slot_load},
};

constexpr single_command system_commands[] = {
    {CMD_SOFT_KEYBOARD, skbdwin_open},
    {CMD_MEMORY_MAP, memory_map_command},
    {CMD_CENTRE, window_center},
    {CMD_DUMP_MEMORY, debug_dump_memory},
    {CMD_DEBUG_VIEW, debugview_open},
    scale_command<4>(),
    scale_command<6>(),
    scale_command<8>(),
    scale_command<10>(),
    scale_command<12>(),
    scale_command<16>(),
};

bool run_command(const command_tables& tables, unsigned command) {
    const auto option = std::ranges::find(tables.options, command, &menu_option::command);
    const auto single = std::ranges::find(tables.singles, command, &single_command::command);
    const auto series = std::ranges::find_if(tables.series, [&](const command_series& commands) {
        // For a command below `first` the unsigned subtraction wraps to a huge number, which the
        // range test rejects. With first 100, count 4 and step 10, command 120 has offset 20 and
        // runs index 2, while 125 falls between two members and is refused.
        const unsigned offset = command - commands.first;
        return offset < commands.count * commands.step && offset % commands.step == 0;
    });

    // If a number stood in more than one table, options would win over singles and singles over
    // series.
    if (option != tables.options.end()) {
        option->choose();
    } else if (single != tables.singles.end()) {
        single->run();
    } else if (series != tables.series.end()) {
        series->run((command - series->first) / series->step);
    } else {
        // Nothing has run, so the check marks stay as they are and the caller learns that the
        // number is not ours.
        return false;
    }
    menu_update_checks();
    return true;
}

}  // namespace

void menu_command(unsigned command) {
    run_command({main_menu_options(), main_commands, main_series}, command);
}

bool system_menu_command(unsigned command) {
    // The system menu has no series. A false result makes the window procedure hand the command to
    // Windows.
    return run_command({system_menu_options(), system_commands, {}}, command);
}

// Asks nothing, so callers must have the consent already: reset_command from `confirmed`,
// on_sstp_answer from the mascot's reply.
void reset_machine() {
    fmcard_reset();
    pccore_store_memswitch();
    pccore_hard_reset();
}

bool confirmed(const char* caption, bool (*ask_mascot)()) {
    if (!frontend_config.comfirm_) return true;
    // When the mascot takes the question, the result is false and the message box is skipped. The
    // caller must then drop its action, which is carried out when the answer comes.
    return !ask_mascot() && message_box(main_window, "Sure?", caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
