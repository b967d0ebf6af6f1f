/*
 * Saves and loads the machine's state in files beside the program, for the numbered slots and for
 * the resume file. Both loads take one path: check the file, perhaps ask the user, load, then
 * refresh the title bar. They differ in the file name and in whether a changed disk image raises
 * the question.
 */
#include "frontend/saved_states.h"

#include "frontend/desktop/modal.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/windows/utility_windows.h"
#include "machine/core/host.h"
#include "machine/system/statefile.h"
#include "storage/floppy/fdd.h"
#include "support/host/file.h"
#include "support/strings.h"

namespace {

enum class on_conflict { ask, load };

std::string slot_path(unsigned slot) {
    return program_path_with(str_format("S%02d", slot));
}

std::string resume_path() {
    return program_path_with("sav");
}

bool save_state(const std::string& path) {
    // The sound is stopped for the whole write and starts again whether or not the write
    // succeeded.
    audioout_stop();
    const bool saved = statefile_save(path) == statefile_ok;
    audioout_play();
    return saved;
}

load_answer check_and_load(const std::string& path, const char* caption, on_conflict conflict) {
    std::string differences;
    const int check = statefile_check(path, differences);
    // The check is a set of bits. The question comes only when a changed image is the sole
    // finding; with any other bit set the load is refused below, so asking would be pointless.
    if (check == statefile_image_changed && conflict == on_conflict::ask) {
        const int answer = message_box(main_window, "Conflict!\n\n" + differences + "\nContinue?", caption,
                                       MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer != IDYES) return answer == IDNO ? load_answer::not_loaded : load_answer::cancelled;
    }
    if ((check & ~statefile_image_changed) || statefile_load(path) == statefile_failed) {
        error_box(main_window, "Couldn't restart", caption);
        return load_answer::not_loaded;
    }
    for (const unsigned drive : {0, 1}) toolwin_fdd_history_add(drive, fdd_drive_name(drive));
    return load_answer::loaded;
}

load_answer frontend_load_state(const std::string& path, const char* caption, on_conflict conflict) {
    const modal_step modal;
    const load_answer answer = check_and_load(path, caption, conflict);
    titlebar_reset_rate();
    titlebar_update(title_drives);
    return answer;
}

}  // namespace

void state_slot_save(unsigned slot) {
    if (!save_state(slot_path(slot)))
        error_box(main_window, "Couldn't save " + slot_path(slot), "Status Save");
}

void state_slot_load(unsigned slot) {
    frontend_load_state(slot_path(slot), "Status Load", on_conflict::load);
}

load_answer resume_file_load() {
    return frontend_load_state(resume_path(), "Resume", on_conflict::ask);
}

// An older file must not stay: the disks have moved on since it was written.
void resume_file_update() {
    // Without `e_resume` no save is tried, and a save that fails ends in the same deletion.
    if (!frontend_config.e_resume || !save_state(resume_path())) hostfile_delete(resume_path());
}
