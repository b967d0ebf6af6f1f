// Loading a font, saving a screenshot and logging the sound chip.
#include "audio/reglog.h"
#include "display/font/font.h"
#include "display/hardware/changes.h"
#include "display/render/snapshot.h"
#include "frontend/desktop/modal.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/file_dialogs.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/main_window/menus.h"
#include "machine/core/settings.h"
#include "support/path.h"

namespace {

constexpr file_filter font_filters[] = {
    {"PC-98 BMP font (*.bmp)", "*.bmp"},
    {"Virtual98 font", "font.rom"},
    {"All supported files",
     "*.bmp;pc88.fnt;kanji1.rom;kanji2.rom;font.rom;subsys_c.rom;kanji.rom;fnt0808.x1;fnt0816.x1;fnt1616.x1;"
     "cgrom.dat"},
};
constexpr file_filter s98_filters[] = {{"S98 log (*.s98)", "*.s98"}};

// The 3 counts from 1 and preselects "All supported files", so adding or moving entries in
// font_filters means adjusting it.
constexpr file_dialog_spec font_files{"Select font file", "bmp", font_filters, 3};
constexpr file_dialog_spec s98_files{"Save as S98 log", "s98", s98_filters};
constexpr char screenshot_title[] = "Save as bitmap file";

// Screenshots and logs share a folder.
std::optional<std::string> ask_recording_path(HWND owner, const file_dialog_spec& spec,
                                              const char* name_template) {
    // bmap_Dir holds the whole path of the last recording, so its file name is cut off before the
    // template goes on. After "C:\shots\VKZ_0003.BMP" the proposal is built from
    // "C:\shots\VKZ_%04d.BMP".
    return dialog_save_numbered_file(owner, spec,
                                     path_cut_file_name(frontend_folders.bmap_Dir) + name_template);
}

// Stores the path with its file name still on it; ask_recording_path cuts that off the next time.
void remember_recording_path(const std::string& path) {
    frontend_folders.bmap_Dir = path;
    settings_changed_flags |= changed::window;
}

bool fits_gif(const snapshot_image& image) {
    return image.depth_class() != snapshot_depth::bits_24;
}

std::vector<file_filter> screenshot_filters(const snapshot_image& image) {
    static constexpr const char* by_depth[] = {"1bit-bitmap (*.bmp)", "4bit-bitmap (*.bmp)",
                                               "8bit-bitmap (*.bmp)", "24bit-bitmap (*.bmp)"};
    // The depth class is the index here, so the table must keep the order of snapshot_depth.
    std::vector<file_filter> filters{{by_depth[static_cast<size_t>(image.depth_class())], "*.bmp"}};
    if (fits_gif(image)) filters.push_back({"Graphics Interchange Format (*.gif)", "*.gif"});
    return filters;
}

}  // namespace

void font_select_command(HWND owner) {
    const auto file = dialog_open_file(owner, font_files, machine_config.fontfile);
    if (!file) return;
    // The setting changes only after the font has loaded. A failed load leaves the old file name
    // in place, and nothing is marked as changed.
    if (!fontrom_load(file->path, false)) {
        return error_box(
            owner,
            "Couldn't load " + file->path + "\n\nThe file holds no font of a kind and size that can be read.",
            font_files.title);
    }
    // Text already on the screen was drawn with the old glyphs, so the text plane has to be drawn
    // again.
    gdc_display_flags.text_flags |= plane::redraw;
    machine_config.fontfile = file->path;
    settings_changed_flags |= changed::setting;
}

void bmp_save_command(HWND owner) {
    // The picture is taken before the dialog opens, so it shows the moment of the command. Its
    // depth also decides which filters are offered.
    const std::optional<snapshot_image> image = snapshot_capture();
    if (!image) return;
    // The spec only points into the temporary filter vector. That vector lives until the end of
    // this full expression, which covers the whole time the dialog is open.
    const auto path =
        ask_recording_path(owner, {screenshot_title, "bmp", screenshot_filters(*image)}, "VKZ_%04d.BMP");
    if (!path) return;
    remember_recording_path(*path);

    // The format follows the extension of the chosen path, not the selected filter. A .gif name
    // given to a 24-bit picture therefore ends in the error message below.
    const bool as_gif = fits_gif(*image) && path_has_extension(*path, "gif");
    if (!as_gif && !path_has_extension(*path, "bmp")) {
        file_error_box(owner, screenshot_title, *path,
                       fits_gif(*image) ? "The name must end in .bmp or .gif."
                                        : "With more than 256 colors, the name must end in .bmp.");
    } else if (!(as_gif ? snapshot_write_gif : snapshot_write_bmp)(*image, *path)) {
        file_error_box(owner, screenshot_title, *path);
    }
}

void s98_log_command(HWND owner) {
    // A running log ends here, before the user is asked for a name, so cancelling the dialog also
    // leaves logging off.
    reglog_close();
    if (const auto path = ask_recording_path(owner, s98_files, "VKZ_%04d.S98")) {
        if (reglog_open(*path)) {
            remember_recording_path(*path);
        } else {
            file_error_box(owner, s98_files.title, *path);
        }
    }
    // The check mark comes from the logger itself, which makes it right after a cancelled dialog
    // and after a failed open as well.
    menu_check_s98(reglog_is_open());
}
