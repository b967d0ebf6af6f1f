// The About dialog, which opens small and grows to describe the running machine.
#include "frontend/desktop/drawing.h"
#include "frontend/desktop/placement.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/logic/sysinfo.h"
#include "frontend/resources/dialogs/configure.h"
#include "frontend/resources/ids.h"

namespace {

constexpr int small_client_height = 60;
constexpr int details_letter_height = 12;
constexpr size_t longest_details = 1023;
constexpr char details[] =
    "CPU: %CPU% %CLOCK%\n"
    "MEM: %MEM1%\n"
    "GDC: %GDC%\n"
    "     %GDC2%\n"
    "TEXT: %TEXT%\n"
    "GRPH: %GRPH%\n"
    "SOUND: %EXSND%\n"
    "\n"
    "BIOS: %BIOS%\n"
    "RHYTHM: %RHYTHM%\n"
    "\n"
    "SCREEN: %DISP%";

// It stands where it would be centred at its full size.
void open_small(HWND dialog, const rect& owner_area) {
    rect frame = window_frame(dialog);
    for (const axis direction : both_axes) {
        const int margin = (owner_area[direction].length() - frame[direction].length()) / 2;
        frame[direction] = frame[direction].starting_at(owner_area[direction].start + margin);
    }
    frame.y.end -= window_client_area(dialog).y.length() - small_client_height;
    window_move_into_work_area(dialog, frame);
}

void show_details(HWND dialog, extent full_size, HFONT font) {
    SendDlgItemMessageA(dialog, IDC_ABOUT_DETAILS, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    control_set_text(dialog, IDC_ABOUT_DETAILS, sysinfo_expand(details, longest_details));
    control_show(dialog, IDC_ABOUT_DETAILS, true);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), TRUE);
    control_enable(dialog, IDC_ABOUT_MORE, false);
    window_move_into_work_area(dialog, rect_at(origin_of(window_frame(dialog)), full_size));
}

}  // namespace

void about_dialog(HWND owner) {
    // The details are indented with spaces.
    const gdi_object<HFONT> font = fixed_pitch_font("Courier New", -details_letter_height, DEFAULT_CHARSET);
    extent full_size;
    const dialog_form form{
        .template_id = IDD_ABOUT,
        .bindings = {bind_button(IDC_ABOUT_MORE,
                                 [&](HWND dialog) { show_details(dialog, full_size, font.get()); })},
        .on_open =
            [&](HWND dialog) {
                control_set_text(dialog, IDC_ABOUT_VERSION, program_name + sysinfo_expand("  %VER%"));
                full_size = size_of(window_frame(dialog));
                open_small(dialog, window_client_area(owner));
            },
    };
    dialog_run(owner, form);
}
