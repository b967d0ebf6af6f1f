// The program from start to end.
#include <ctime>

#include "audio/reglog.h"
#include "display/render/frame.h"
#include "frontend/debug/debug_view.h"
#include "frontend/desktop/modal.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/host/audioout.h"
#include "frontend/host/joystick.h"
#include "frontend/host/mousecap.h"
#include "frontend/host/ports/fmcard.h"
#include "frontend/host/screen.h"
#include "frontend/logic/cmdline.h"
#include "frontend/logic/hostkey.h"
#include "frontend/main_loop.h"
#include "frontend/main_window/main_window.h"
#include "frontend/main_window/menu_options.h"
#include "frontend/main_window/screen_mode.h"
#include "frontend/profile.h"
#include "frontend/saved_states.h"
#include "frontend/sstp/sstp.h"
#include "frontend/windows/utility_windows.h"
#include "machine/board/input/keystat.h"
#include "machine/system/pccore.h"
#include "storage/drive_manager.h"
#include "support/files.h"
#include "support/random.h"

namespace {

// So that it means the same file whatever becomes of the current directory, and in a later run.
std::string absolute_path(const std::string& path) {
    char absolute[path_capacity];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof(absolute), absolute, nullptr);
    // GetFullPathNameA gives 0 on failure and the size it needs when the buffer is too small. In
    // both cases the path is returned as it came.
    return length != 0 && length < sizeof(absolute) ? absolute : path;
}

void find_program() {
    char path[path_capacity] = "";
    // The last byte is held back and stays zero from the initialiser, so a path that is cut short
    // still ends properly.
    GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    program_path = path;
    progdir_set(program_path);
}

void read_profile(const std::string& path) {
    // The name comes first, because the reads below, those of the utility windows included, take
    // it from this global.
    profile_file_name = absolute_path(path);
    profile_read_main();
    menu_options_normalise();
    for (const utility_window_hooks& utility : utility_windows()) utility.read_profile();
}

void write_profile() {
    profile_write_main();
    for (const utility_window_hooks& utility : utility_windows()) utility.write_profile();
}

bool hand_over_to_running_instance() {
    // This has to run before the program creates its own main window, or it would find itself.
    const HWND running = FindWindowA(main_class_name().c_str(), nullptr);
    if (!running) return false;
    sstp_notify_second();
    ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

// A translation: "vkz1x64.932" beside "vkz1x64.exe" replaces the resources on Japanese Windows.
owned_library load_resource_library() {
    owned_library library(LoadLibraryA(program_path_with(std::to_string(GetOEMCP())).c_str()));
    if (library) resource_module = library.get();
    return library;
}

void set_up_keyboard() {
    constexpr int oem_subtype = 1;
    hostkey_init(GetKeyboardType(oem_subtype));
    keystat_init_tables();
}

bool open_windows(int nShowCmd, bool full_screen) {
    dialog_register_class();
    // A window can be created only from a registered class, so all the classes are registered
    // before the first window opens.
    for (const utility_window_hooks& utility : utility_windows()) utility.register_class();
    debugview_register_class();
    if (!main_window_create()) return false;
    ShowWindow(main_window, nShowCmd);
    UpdateWindow(main_window);

    if (screen_mode_start(full_screen)) return true;
    // The message box is only for when sstp_notify_ddraw() answers false.
    if (!sstp_notify_ddraw())
        error_box(main_window, "Couldn't create DirectDraw Object", frontend_config.vkztitle);
    return false;
}

void load_seek_sound(seek_wave wave, const char* resource_name) {
    audioout_wave_load(wave, resource_name);
    audioout_wave_volume(wave, machine_config.Seek_Vol);
}

void open_host_devices() {
    // The seek sounds are loaded only when the sound output has started; the other devices are set
    // up in either case.
    if (audioout_init()) {
        load_seek_sound(seek_wave::long_seek, "SEEKWAV");
        load_seek_sound(seek_wave::single_step, "SEEK1WAV");
    }
    if (frontend_config.useromeo) fmcard_init();
    mousecap_follow_setting();
    joystick_init();
}

void start_machine() {
    // Whatever the start-up has flagged so far is dropped. Only changes from here on can make
    // WinMain write the profile.
    settings_changed_flags = 0;
    pccore_startup();
    reglog_init();
    sstp_greet();
    vdraw_redraw_all();
    pccore_hard_reset();
    startup_picture = false;
}

void insert_floppies(std::span<const std::string> paths) {
    // The position in the list is the drive number: the first path goes into drive 0, the second
    // into drive 1.
    for (unsigned drive = 0; const std::string& path : paths)
        drivemgr_insert_floppy(drive++, absolute_path(path));
}

int run_machine() {
    // In full screen the windows stay closed, even those that the settings ask for.
    if (!screen_is_full()) utility_windows_open_enabled();
    const int exit_code = mainloop_run();

    utility_windows_destroy();
    mousecap_raise(release_reason::interaction);  // before the resume file, which may take a while
    pccore_store_memswitch();
    reglog_shutdown();
    resume_file_update();
    return exit_code;
}

// Also after a resume that was cancelled, when the machine never ran.
void shut_down() {
    // After a normal run run_machine() has already raised this reason; after a cancelled resume
    // this is the first time.
    mousecap_raise(release_reason::interaction);
    fmcard_reset();
    pccore_shutdown();
    sstp_close();
    fmcard_release();
    audioout_term();
    screen_term();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nShowCmd) {
    // The program path has to be known first, since both the command line parser and the search
    // for the resource library use it.
    find_program();
    const command_line arguments = cmdline_parse(GetCommandLineA(), program_path);
    read_profile(arguments.profile);
    random_seed(std::time(nullptr));
    if (hand_over_to_running_instance()) return 0;

    // resource_module only borrows this handle, so the owner has to live until WinMain returns.
    const owned_library resource_library = load_resource_library();
    set_up_keyboard();
    if (!open_windows(nShowCmd, arguments.fullscreen)) return 0;
    open_host_devices();
    start_machine();

    // With resuming turned off the answer is not_loaded, the same as when there was nothing to
    // resume, so the disks of the command line go in. After a successful resume they are ignored,
    // and the drives stay as the resume left them.
    const load_answer resumed = frontend_config.e_resume ? resume_file_load() : load_answer::not_loaded;
    if (resumed == load_answer::cancelled) {
        // The main loop has not run, so the window is closed by hand. This way out also skips
        // write_profile().
        DestroyWindow(main_window);
        shut_down();
        return 0;
    }
    if (resumed == load_answer::not_loaded) insert_floppies(arguments.disks);

    const int exit_code = run_machine();
    shut_down();
    // Other flags alone do not cause a write. A double click that takes the caption off a utility
    // window sets changed::window, and so does.
    if (settings_changed_flags & (changed::setting | changed::window)) write_profile();
    return exit_code;
}
