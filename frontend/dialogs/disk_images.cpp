// Choosing the images for the drives, and making new ones.
#include <algorithm>

#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/dialogs/framework/file_dialogs.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/resources/dialogs/new_disk.h"
#include "frontend/resources/ids.h"
#include "frontend/windows/utility_windows.h"
#include "storage/blank_image.h"
#include "storage/disk/sxsi.h"
#include "storage/drive_manager.h"
#include "support/path.h"
#include "support/strings.h"

namespace {

constexpr char d88_patterns[] = "*.d88;*.88d;*.d98;*.98d";
constexpr file_filter hdi_files{"Anex86 harddisk image files (*.HDI)", "*.hdi"};
constexpr file_filter thd_files{"T98 harddisk image files (*.THD)", "*.thd"};
constexpr file_filter nhd_files{"T98-Next harddisk image files (*.NHD)", "*.nhd"};
constexpr file_filter hdd_files{"Virtual98 harddisk image files (*.HDD)", "*.hdd"};

constexpr file_filter floppy_filters[] = {
    {"D88 image files (*.D88;*.D98)", d88_patterns},
    {"Floppy disk images (*.XDF;*.HDM;*.DUP;*.2HD)", "*.xdf;*.hdm;*.dup;*.2hd;*.tfd"},
    {"All supported Files", "*.d88;*.88d;*.d98;*.98d;*.fdi;*.xdf;*.hdm;*.dup;*.2hd;*.tfd"},
    {"All files (*.*)", "*.*"},
};
constexpr file_filter sasi_filters[] = {
    hdi_files, thd_files, nhd_files, {"All supported Files", "*.thd;*.nhd;*.hdi"}};
constexpr file_filter scsi_filters[] = {hdd_files};
constexpr file_filter new_disk_filters[] = {
    {"D88 image files (*.D88;*.88D)", d88_patterns}, hdi_files, thd_files, nhd_files, hdd_files};

// Only a floppy can be opened read-only; a hard disk is write-protected by its file's attribute.
constexpr file_dialog_spec floppy_files{"Select floppy image", "d88", floppy_filters, 3, true};
constexpr file_dialog_spec sasi_files{"Select SASI/IDE HDD image", "thd", sasi_filters, 4};
constexpr file_dialog_spec scsi_files{"Select SCSI HDD image", "hdd", scsi_filters};
constexpr file_dialog_spec new_disk_files{"Create disk image", "d88", new_disk_filters};

// Starts at the image that is in the drive, or else at the one that was chosen last.
std::optional<opened_file> choose_image(HWND owner, const file_dialog_spec& spec, std::string_view in_drive,
                                        std::string& chosen_last) {
    const auto file = dialog_open_file(owner, spec, in_drive.empty() ? chosen_last : in_drive);
    if (file) {
        chosen_last = file->path;
        settings_changed_flags |= changed::window;
    }
    return file;
}

// ---- New disks. Each routine asks what it needs to know, and writes the image unless that is cancelled.

void create_floppy(HWND owner, const std::string& path) {
    static uint8_t media = d88_media_2hd;  // the next disk is likely to be of the same kind
    constexpr size_t label_capacity = sizeof(d88_header::name);
    std::string label;
    const dialog_form form{
        .template_id = machine_config.USE144FD ? IDD_NEW_FLOPPY_144 : IDD_NEW_FLOPPY,
        .bindings =
            {
                bind_text(IDC_DISK_LABEL, label, label_capacity).marks(0),
                bind_radios(IDC_MEDIA_2DD, media, {d88_media_2dd, d88_media_2hd, d88_media_2hd_144}).marks(0),
            },
    };
    if (dialog_run(owner, form) && !newimg_create_d88(path, media, label))
        file_error_box(owner, new_disk_files.title, path);
}

template <auto Create, megabyte_range Sizes>
void create_hard_disk(HWND owner, const std::string& path) {
    static constexpr uint32_t usual_sizes[] = {20, 41, 65, 80, 128};
    unsigned megabytes = 0;
    const dialog_form form{
        .template_id = IDD_NEW_HARD_DISK,
        .on_open =
            [](HWND dialog) {
                dialog_fill_combo_numbers(dialog, IDC_DISK_SIZE, usual_sizes);
                control_set_text(dialog, IDC_DISK_SIZE_RANGE,
                                 str_format("(%u-%uMB)", Sizes.least, Sizes.most));
            },
        .on_apply = [&](HWND dialog,
                        bool) { megabytes = str_parse_decimal(control_text(dialog, IDC_DISK_SIZE)); },
    };
    if (dialog_run(owner, form) && !Create(path, std::clamp(megabytes, Sizes.least, Sizes.most)))
        file_error_box(owner, new_disk_files.title, path);
}

void create_sasi_disk(HWND owner, const std::string& path) {
    static constexpr unsigned drive_types[] = {0, 1, 2, 3, 5, 6};  // type 4 is a second one of 20 MB
    std::optional<unsigned> type;
    const dialog_form form{
        .template_id = IDD_NEW_SASI_DISK,
        .on_apply =
            [&](HWND dialog, bool) {
                for (int id = IDC_SASI_5MB; id <= IDC_SASI_40MB; ++id) {
                    if (control_is_checked(dialog, id)) type = drive_types[id - IDC_SASI_5MB];
                }
            },
    };
    if (!dialog_run(owner, form)) return;
    if (!type) return file_error_box(owner, new_disk_files.title, path, "No size was chosen.");
    if (!newimg_create_hdi(path, *type)) file_error_box(owner, new_disk_files.title, path);
}

constexpr struct {
    const char* extension;
    void (*create)(HWND owner, const std::string& path);
} new_disk_kinds[] = {
    {"d88", create_floppy},
    {"d98", create_floppy},
    {"88d", create_floppy},
    {"98d", create_floppy},
    {"hdi", create_sasi_disk},
    {"thd", create_hard_disk<newimg_create_thd, newimg_thd_sizes>},
    {"nhd", create_hard_disk<newimg_create_nhd, newimg_nhd_sizes>},
    {"hdd", create_hard_disk<newimg_create_vhd, newimg_vhd_sizes>},
};

}  // namespace

void floppy_open_dialog(HWND owner, unsigned drive) {
    if (!fdd_drive_record(drive)) return;
    const auto file = choose_image(owner, floppy_files, fdd_drive_name(drive), frontend_folders.FDfolder);
    if (!file) return;
    drivemgr_change_floppy(drive, file->path, floppy_format::by_extension, file->read_only);
    toolwin_fdd_history_add(drive, file->path);
}

void hdd_open_dialog(HWND owner, uint8_t unit_code) {
    const bool is_scsi = unit_code & sxsi_scsi;
    if (sxsi_unit_number(unit_code) >=
        (is_scsi ? machine_config.SCSIHDD.size() : machine_config.HDDFILE.size()))
        return;
    const auto file = choose_image(owner, is_scsi ? scsi_files : sasi_files, drivemgr_get_hd_name(unit_code),
                                   frontend_folders.HDfolder);
    if (file) drivemgr_set_hd_name(unit_code, file->path);
}

void newdisk_command(HWND owner) {
    const auto path =
        dialog_save_file(owner, new_disk_files, path_cut_file_name(frontend_folders.FDfolder) + "newdisk");
    if (!path) return;
    for (const auto& [extension, create] : new_disk_kinds) {
        if (path_has_extension(*path, extension)) return create(owner, *path);
    }
    file_error_box(owner, new_disk_files.title, *path,
                   "The name must end in .d88, .hdi, .thd, .nhd or .hdd.");
}
